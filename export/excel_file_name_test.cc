/*
 * Checks ExcelFileName on names with several dots, no dot, dotted or hidden folders, a hidden
 * file, and no folder.
 */
#include "export/excel_file_name.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(ExcelFileNameTest, TheDatabaseNameUpToItsFirstDotWithXls) {
  const struct {
    const char* database;
    const char* workbook;
  } cases[] = {
      {"/home/anna/Qht_zox.qh", "/home/anna/Qht_zox.xls"},
      {"/home/anna/Ugyfelek.qh.qh", "/home/anna/Ugyfelek.xls"},
      {"/home/anna/Ugyfelek", "/home/anna/Ugyfelek.xls"},
      {"/home/anna/.local/share/qht/Ügyfelek.qh", "/home/anna/.local/share/qht/Ügyfelek.xls"},
      {"/opt/qht-1.3.2/Qht_zox.qh", "/opt/qht-1.3.2/Qht_zox.xls"},
      {"/home/anna/.rejtett.qh", "/home/anna/.rejtett.xls"},
      {"Qht_zox.qh", "Qht_zox.xls"},
  };
  // The database path is printed on failure to name the case.
  for (const auto& c : cases) EXPECT_EQ(ExcelFileName(c.database), c.workbook) << c.database;
}

}  // namespace
}  // namespace qht
