#pragma once
// Contacts of an address book file put into the open register in one go.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/database_set.h"
#include "exchange/address_card.h"
#include "exchange/cp1250_fit.h"
#include "exchange/present_contacts.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"
#include "tables/record_batch.h"

namespace qht {

// The tables an import writes: the contacts and, where the database has it in use, the photo table.
struct RegisterTables {
  TQhTable& contacts;
  std::string contacts_path;   // the database file (UTF-8)
  TQhTable* photos = nullptr;  // null while the photo table is out of use
  std::string photo_folder;    // where the pictures of imported photos go, ending with '/'
  // The highest contact number any table of the set names (HighestAzonNamed): rows
  // an interrupted action left behind must not come to belong to an imported contact.
  int highest_named = 0;
};

// A field of a contact stored otherwise than the file gave it.
struct FieldChange {
  std::string label;                      // "Név", "Megjegyzés" …
  std::vector<Replacement> replacements;  // characters Windows-1250 lacks, and what stands for them
  std::size_t unlisted = 0;               // places where a character beyond those listed was replaced
  bool cut = false;                       // longer than the field; the whole text went into the remark
};

struct ContactChange {
  std::string name;  // as the file gave it (UTF-8)
  std::vector<FieldChange> fields;
};

struct ImportReport {
  int imported = 0;
  std::vector<int> skipped;  // the cards (0, 1 … in the order given) of contacts the register holds already
  std::vector<ContactChange> changed;  // in the order of the file
  int photos_stored = 0;
  int photos_without_table = 0;  // the database's photo table is out of use
  int photos_unstorable = 0;     // the picture's path does not fit the photo table (too long, or not Windows-1250)
  std::string photo_folder;
};

// A file that could not be written (its path, UTF-8) and the message of the engine or the system.
struct ImportFailure {
  std::string path;
  std::string message;
};

struct ImportResult {
  ImportReport report;
  std::optional<ImportFailure> failure;
};

// Adds cards to the register as new contacts numbered from the highest Azon
// present or named + 1, in the order given; texts are brought into Windows-1250
// (FitToCp1250) and a text longer than its field is cut there and kept whole
// as a remark line. A photo becomes a new picture file in the photo folder (a
// file there is never replaced) and a row of the photo table. Finish writes
// the contacts table and then the photo table. The contacts must be browsing
// meanwhile. When a file cannot be written, the tables in memory and on disk
// are as they were and the pictures written are gone again; the failure
// names the file. (Only when the taking back of the contacts is refused as
// well do they stay in their file, without photos.)
// Which of the cards given an import adds.
struct ImportChoice {
  // A card of a contact the register holds already (PresentContacts) is skipped.
  bool skip_present = true;
  // Only the cards of these numbers (0, 1 … in the order given, ascending), where given.
  std::optional<std::vector<int>> only;
};

class ContactImport {
 public:
  ContactImport(const RegisterTables& tables, FileSystem& files, ImportChoice choice = {});

  // One more card, in memory; after a failure nothing more is taken.
  void Add(const AddressCard& card);
  ImportResult Finish();

 private:
  struct ContactField {
    const CardField* card_field;
    TField* field;
    std::size_t size;  // characters a text field keeps; 0 for no limit
  };

  void Fit(const AddressCard& card);
  ContactKeys PresenceKey() const;
  void Append(const AddressCard& card, int azon);
  std::optional<ImportFailure> AppendContacts();
  std::string_view StoredValue(std::size_t index, const std::string& text);
  std::optional<ImportFailure> StorePhoto(const CardPhoto& photo, int azon);
  std::optional<ImportFailure> WritePicture(const CardPhoto& photo, int azon, std::string& path);
  std::optional<ImportFailure> Save();
  void Undo();

  const RegisterTables tables_;
  FileSystem& files_;
  const ImportChoice choice_;
  PresentContacts present_;
  std::size_t name_ = 0;                   // the name's place in fields_
  std::vector<std::size_t> contact_ways_;  // the places of the phones, the fax and the e-mail in fields_
  int cards_seen_ = 0;
  std::vector<FieldChange> changes_;       // the card's being added
  std::vector<ContactField> fields_;
  const CardField* remark_ = nullptr;
  TField* remark_field_ = nullptr;
  TField* azon_ = nullptr;
  int last_azon_ = 0;
  ImportReport report_;
  std::vector<FittedText> values_;  // one contact's, by fields_ and the remark last; kept for the next one's room
  std::string one_line_;
  TQhRecordBatch batch_;  // the contacts, until Finish appends them
  std::vector<std::string_view> row_;  // one contact's values, by the table's fields
  std::vector<std::string> converted_;  // by the table's fields: the last text made a number or date
  std::optional<ImportFailure> failure_;
  int contacts_appended_ = 0;  // in the table
  int photos_appended_ = 0;
  std::vector<std::string> pictures_;
};

}  // namespace qht
