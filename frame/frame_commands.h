#pragma once
// The commands of the main window's menu bar and of its tray icon, by the
// program's names. The frame makes them and routes each to its feature.

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace qht {

struct FrameCommands {
  QAction* UjMenu = nullptr;
  QAction* MegnyitasMenu = nullptr;
  QAction* ImportMenu = nullptr;
  QAction* ExcelExportMenu = nullptr;
  QAction* XlsxExportMenu = nullptr;
  QAction* AddressBookImportMenu = nullptr;
  QAction* VCardExportMenu = nullptr;
  QAction* VCard3ExportMenu = nullptr;
  QAction* CsvExportMenu = nullptr;
  QAction* SzinkronizalasMenu = nullptr;
  QAction* BeallitasokMenu = nullptr;
  QAction* EtikettMenu = nullptr;
  QAction* AktualisNevjegyMenu = nullptr;
  QAction* KilepesMenu = nullptr;

  QSystemTrayIcon* TrayIcon = nullptr;
  QMenu* TrayMenu = nullptr;
  QAction* TrayHivotar = nullptr;
  QAction* TrayKilepes = nullptr;
};

}  // namespace qht
