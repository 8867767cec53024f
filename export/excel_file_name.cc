/*
 * Builds the .xls path beside a database: the path up to the first dot after the file name's first
 * character, plus ".xls".
 */
#include "export/excel_file_name.h"

namespace qht {

std::string ExcelFileName(std::string_view database_path) {
  const auto slash = database_path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = database_path.find('.', name_start + 1);
  return std::string(database_path.substr(0, dot)) + ".xls";
}

}  // namespace qht
