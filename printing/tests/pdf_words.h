#pragma once
// The words of a PDF with their boxes, as poppler's pdftotext reads them,
// in millimetres from the page's top left corner.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qht {

struct PdfWord {
  int page = 0;  // from 0
  QString text;
  double left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr double kMmPerPoint = 25.4 / 72.0;

// Nothing when pdftotext cannot be run.
inline std::optional<std::vector<PdfWord>> ReadPdfWords(const QString& pdf) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!reader.waitForFinished() || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
    return std::nullopt;
  static const QRegularExpression kWord(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  int page = -1;
  for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n')) {
    if (line.trimmed().startsWith(QStringLiteral("<page"))) ++page;
    const QRegularExpressionMatch match = kWord.match(line);
    if (!match.hasMatch()) continue;
    words.push_back({page, match.captured(5), match.captured(1).toDouble() * kMmPerPoint,
                     match.captured(2).toDouble() * kMmPerPoint, match.captured(3).toDouble() * kMmPerPoint,
                     match.captured(4).toDouble() * kMmPerPoint});
  }
  return words;
}

}  // namespace qht
