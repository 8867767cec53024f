/*
 * Runs a two-way sync of the contact register with a CardDAV address book, driven by a state that
 * keeps, for each card, its href, etag, contact number, last card text and a hash of fields and
 * photo path. RegisterSync::Run reads the register and finds what changed on the server by sync
 * token, ctag or a full listing. It settles those server changes first, then plans uploads and
 * server deletions for what only the desk changed, and asks before many deletions. The register
 * and the state are written before any write to the server, and written again after the uploads,
 * also when a SyncError stops them.
 */
#include "carddav/sync_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "carddav/card_patch.h"
#include "carddav/contact_fields.h"
#include "carddav/field_merge.h"
#include "app/database_set.h"
#include "app/set_consistency.h"
#include "exchange/picture_data.h"
#include "exchange/present_contacts.h"
#include "exchange/register_import.h"
#include "tables/file_system.h"
#include "tables/cp1250.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

// Hrefs per multiget request: 600 wanted cards go as 250, 250 and 100.
constexpr std::size_t kFetchBatch = 250;
constexpr int kMostDeletionsUnasked = 50;

// The desk's side of one contact: its synced fields and the photo path in Windows-1250 as the
// photo table holds it. Hash is compared with the state's hash to tell whether the desk changed
// since the last sync.
struct LocalContact {
  SyncedFields fields;
  std::string photo_path;
  std::string Hash() const { return FieldHash(fields, photo_path); }
};

// A random version-4 UUID text for new cards: the literal 4 sets the version nibble, and 0x8000
// with a 14-bit mask sets the variant bits. The 36 characters and the terminator fill text
// exactly.
std::string NewUid() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t high = random(), low = random();
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>(high >> 16) & 0xFFFF, static_cast<unsigned>(high) & 0xFFF,
                static_cast<unsigned>(0x8000 | (low >> 48 & 0x3FFF)),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

// Keeps only the digits, and of them the last nine: "+36 30 123 4567" gives 36301234567 and then
// 301234567, and "06 30 123 4567" gives 06301234567 and then the same 301234567.
std::string Digits(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.size() > 9 ? digits.substr(digits.size() - 9) : digits;
}

// The phones by their last nine digits (so "+36 30 …" meets "06 30 …") and the e-mail, of one contact.
std::vector<std::string> Reachable(const SyncedFields& fields) {
  std::vector<std::string> keys;
  for (std::size_t field : {3, 4, 5, 6})
    if (const std::string digits = Digits(fields[field]); digits.size() >= 6) keys.push_back("t" + digits);
  if (!fields[7].empty()) keys.push_back("e" + Cp1250ToUpper(fields[7]));
  return keys;
}

// The base of a contact found on both sides at a first sync: where both hold
// the same phone or e-mail written otherwise, the desk's counts as unchanged,
// so that the server's form is taken without a conflict; else nothing.
SyncedFields MatchBase(const SyncedFields& desk, const SyncedFields& server) {
  SyncedFields base;
  for (std::size_t i = 0; i < kSyncedFieldCount; ++i) {
    const bool phone = i >= 3 && i <= 6;
    // Fields 3 to 6 compare by their last nine digits and field 7 without case. A match sets the
    // base to the desk's text, so MergeFields sees only the server as changed and takes its form.
    // Fields that differ get an empty base, so where both sides hold texts that differ, the merge
    // records a conflict.
    if (desk[i] == server[i] || (phone && Digits(desk[i]).size() >= 6 && Digits(desk[i]) == Digits(server[i])) ||
        (i == 7 && Cp1250ToUpper(desk[i]) == Cp1250ToUpper(server[i])))
      base[i] = desk[i];
  }
  return base;
}

// Whether the desk's contact is another person than the card it was synced
// with: a new contact that took the number of one deleted since (the register
// numbers a new contact after the highest), so another name and no phone or
// e-mail in common.
bool AnotherPerson(const SyncedFields& synced, const SyncedFields& desk) {
  // The same name always means the same person; otherwise any one shared phone or e-mail key keeps
  // them together.
  if (synced[kNevField] == desk[kNevField]) return false;
  const std::vector<std::string> keys_synced = Reachable(synced), keys_desk = Reachable(desk);
  return std::none_of(keys_synced.begin(), keys_synced.end(), [&](const std::string& key) {
    return std::find(keys_desk.begin(), keys_desk.end(), key) != keys_desk.end();
  });
}

// The same person as an import would take for one already in the register (SameContact).
bool SamePerson(const SyncedFields& a, const SyncedFields& b) {
  // ContactKeys gets the name and, in field order, each field whose name IsContactWay accepts.
  const auto keys = [](const SyncedFields& fields) {
    ContactKeys contact{fields[kNevField], {}};
    for (std::size_t i = 0; i < kSyncedFieldCount; ++i)
      if (IsContactWay(kCardFields[i].name)) contact.ways.push_back(fields[i]);
    return contact;
  };
  return SameContact(keys(a), keys(b));
}

// One card to PUT: the contact it comes from, the target href, the etag it was read with, the
// vCard text, and the UID recorded in the state.
struct Upload {
  int azon;
  std::string href;
  std::string if_match;  // empty for a new card
  std::string body;
  std::string uid;
};

// Index into state_.cards of a card that is to be deleted on the server.
struct ServerDeletion {
  std::size_t entry;
};

// What happens to the register: a contact set to fields, added, deleted, or given the photo (none: taken away).
struct RegisterChange {
  enum class Kind { kSet, kAdd, kDelete, kPhoto } kind;
  int azon;
  SyncedFields fields;
  std::optional<CardPhoto> photo;
  std::string picture_path;  // UTF-8, where the photo's picture goes
};

// The picture of a photo path of the photo table, when it can be read and is of a kind the photo window shows.
std::optional<CardPhoto> ReadPicture(const std::string& cp1250_path) {
  std::string bytes;
  // An empty path, an unreadable file or an unknown picture type all give no photo; the path is
  // kept in Windows-1250 and read as UTF-8.
  if (cp1250_path.empty() || !FileSystem::Default()->ReadFile(Cp1250ToUtf8(cp1250_path), &bytes).ok())
    return std::nullopt;
  std::string media_type = PictureMediaType(bytes);
  if (media_type.empty()) return std::nullopt;
  return CardPhoto{std::move(bytes), std::move(media_type)};
}

// Runs one sync over a register and its state, holding the in-memory view of both and the planned
// work; it is used once, through Run.
class RegisterSync {
 public:
  RegisterSync(const SyncTables& tables, AddressBookServer& server, SyncState& state, const SyncQuestions& questions)
      : tables_(tables), server_(server), state_(state), questions_(questions) {}

  // The register changes and the state with the new token and ctag are saved before any upload or
  // deletion on the server. Whatever the sending changes is saved by FinishWrites, also when a
  // SyncError stops it.
  SyncSummary Run() {
    ReadRegister();
    IndexEntries();
    DetachReusedNumbers();
    std::vector<ServerCard> changed;
    std::vector<std::string> removed;
    FindServerChanges(changed, removed);
    for (const ServerCard& card : changed) TakeServerCard(card);
    for (const std::string& href : removed) TakeServerRemoval(href);
    PlanLocalWork();
    // A refused question throws SyncStopped before anything is written.
    AskBeforeDeletions();
    ApplyToRegister();
    state_.account.sync_token = new_token_;
    state_.account.ctag = new_ctag_;
    SaveState();
    try {
      UploadAndDelete();
    } catch (const SyncError&) {
      FinishWrites();
      throw;
    }
    FinishWrites();
    return summary_;
  }

 private:
  // ---- the register ----
  void ReadRegister() {
    TQhTable& contacts = tables_.set.T1;
    // A contact out of view would count as deleted on the desk, and go from the server.
    if (contacts.Filtered() || contacts.RangeApplied())
      throw std::logic_error("the sync needs every contact in view: no filter, no range");
    std::array<std::size_t, kSyncedFieldCount> columns;
    // Columns are looked up by the names in kCardFields, so fields[i] always belongs to
    // kCardFields[i].
    for (std::size_t i = 0; i < kSyncedFieldCount; ++i) columns[i] = contacts.FieldByName(kCardFields[i].name).Index();
    const std::size_t azon_column = contacts.FieldByName("Azon").Index();
    std::unordered_map<int, std::string> photos;
    if (TQhTable* table = Photos()) {
      const std::size_t azon = table->FieldByName("Azonosito").Index(), foto = table->FieldByName("Foto").Index();
      for (int row = 0; row < table->RecordCount(); ++row)
        photos[std::atoi(table->TextAt(row, azon).c_str())] = std::string(VisibleText(table->ValueAt(row, foto)));
    }
    for (int row = 0; row < contacts.RecordCount(); ++row) {
      const int azon = std::atoi(contacts.TextAt(row, azon_column).c_str());
      LocalContact& contact = locals_[azon];
      for (std::size_t i = 0; i < kSyncedFieldCount; ++i)
        contact.fields[i] = std::string(ShownValue(contacts.Descriptor(columns[i]), contacts.ValueAt(row, columns[i])));
      if (auto photo = photos.find(azon); photo != photos.end()) contact.photo_path = photo->second;
    }
    // The count before any change, used as the base of the deletion threshold.
    register_size_ = static_cast<int>(locals_.size());
    // Contacts added from the server are numbered on from this through ++last_azon_.
    last_azon_ = HighestAzonNamed(tables_.set);
  }

  // Photos are handled only where the set uses the photo table; otherwise every photo change is
  // skipped.
  TQhTable* Photos() const { return tables_.set.PhotosInUse() ? &tables_.set.K1 : nullptr; }

  LocalContact* Local(int azon) {
    auto found = locals_.find(azon);
    return found == locals_.end() ? nullptr : &found->second;
  }

  void SetContact(int azon, const SyncedFields& fields) {
    LocalContact& local = locals_[azon];
    // Unchanged fields make no change record, so setting the same fields again costs nothing.
    if (local.fields == fields) return;
    local.fields = fields;
    changes_.push_back({RegisterChange::Kind::kSet, azon, fields});
  }

  int AddContact(const ServerCard& card) {
    const SyncedFields fields = FieldsOfVCard(card.data);
    // With a highest number of 41, the first new card becomes 42 and the next 43.
    const int azon = ++last_azon_;
    locals_[azon].fields = fields;
    changes_.push_back({RegisterChange::Kind::kAdd, azon, fields});
    if (std::optional<CardPhoto> photo = PhotoOfVCard(card.data)) SetPhoto(azon, std::move(photo));
    ++summary_.downloaded;
    return azon;
  }

  // The server's photo (or its absence) for the contact: a new picture file beside the database and its row.
  void SetPhoto(int azon, std::optional<CardPhoto> photo) {
    if (Photos() == nullptr) return;
    std::string path;
    // An empty stored path means no photo; a path that has no Windows-1250 form drops the whole
    // photo change.
    std::optional<std::string> stored = std::string();
    if (photo) {
      path = NewPicturePath(azon, photo->media_type);
      stored = Utf8ToCp1250(path);
      if (!stored) return;
    }
    locals_[azon].photo_path = *stored;
    changes_.push_back({RegisterChange::Kind::kPhoto, azon, {}, std::move(photo), path});
  }

  std::string NewPicturePath(int azon, const std::string& media_type) {
    const std::string folder = PhotoFolder(BasePath(tables_.contacts_path));
    // Tries the number alone, then with _2, _3 and so on, each with the picture's extension,
    // skipping names already on disk and names already planned in this run.
    for (int attempt = 1;; ++attempt) {
      const std::string path = folder + std::to_string(azon) + (attempt > 1 ? "_" + std::to_string(attempt) : "") +
                               PictureExtension(media_type);
      if (!std::filesystem::exists(path) && planned_pictures_.insert(path).second) return path;
    }
  }

  void DeleteContact(int azon) {
    locals_.erase(azon);
    changes_.push_back({RegisterChange::Kind::kDelete, azon, {}});
    // desk_deletions_ feeds the deletion question; summary_.deleted also counts server deletions
    // later.
    ++desk_deletions_;
    ++summary_.deleted;
  }

  // ---- the state ----
  void IndexEntries() {
    // Built once from the loaded state; AddEntry, DropEntry, Record and Send keep both maps in
    // step with state_.cards.
    for (std::size_t i = 0; i < state_.cards.size(); ++i) {
      by_href_[state_.cards[i].href] = i;
      by_azon_[state_.cards[i].azon] = i;
    }
  }

  // A card whose contact was deleted here and whose number a new contact took
  // is told apart from a change: the card counts as deleted on the desk, the
  // new contact as new. Else the new contact would take over the old card,
  // with the birthday and the other properties of someone else.
  void DetachReusedNumbers() {
    int detached = 0;
    for (std::size_t i = 0; i < state_.cards.size(); ++i) {
      SyncedCard& card = state_.cards[i];
      const LocalContact* local = Local(card.azon);
      // Only a contact that changed since the sync and differs from the synced card in its name
      // and in every phone and e-mail key is detached.
      if (local == nullptr || local->Hash() == card.hash || !AnotherPerson(FieldsOfVCard(card.card), local->fields))
        continue;
      by_azon_.erase(card.azon);
      // Detached entries get -1, -2 and so on, keys no register contact holds. Unless the server
      // changed the card, PlanLocalWork then plans it for deletion on the server and plans the
      // contact as a new upload.
      card.azon = --detached;  // no contact has a negative number
      by_azon_[card.azon] = i;
    }
  }

  std::optional<std::size_t> EntryOfHref(const std::string& href) const {
    auto found = by_href_.find(href);
    return found == by_href_.end() ? std::nullopt : std::optional(found->second);
  }

  std::optional<std::size_t> EntryOfAzon(int azon) const {
    auto found = by_azon_.find(azon);
    return found == by_azon_.end() ? std::nullopt : std::optional(found->second);
  }

  std::size_t AddEntry(SyncedCard card) {
    state_.cards.push_back(std::move(card));
    const std::size_t index = state_.cards.size() - 1;
    by_href_[state_.cards[index].href] = index;
    by_azon_[state_.cards[index].azon] = index;
    return index;
  }

  // The entry is left out when the state is written.
  void DropEntry(std::size_t index) {
    // Setting azon to 0 marks the entry as dropped. The maps lose their key only where it still
    // points at this index, so a newer entry under the same href or number keeps its place.
    SyncedCard& card = state_.cards[index];
    if (auto found = by_azon_.find(card.azon); found != by_azon_.end() && found->second == index) by_azon_.erase(found);
    if (auto found = by_href_.find(card.href); found != by_href_.end() && found->second == index) by_href_.erase(found);
    card.azon = 0;
  }

  void Record(std::size_t index, const ServerCard& card, int azon) {
    SyncedCard& entry = state_.cards[index];
    // Where the card moves to another contact number, the old number's key is erased first.
    if (entry.azon != azon) {
      by_azon_.erase(entry.azon);
      by_azon_[azon] = index;
    }
    entry.azon = azon;
    entry.etag = card.etag;
    entry.card = card.data;
    entry.uid = CardUid(card.data);
    const LocalContact* local = Local(azon);
    entry.photo_path = local != nullptr ? local->photo_path : std::string();
    // The hash combines the server card's fields with the desk's photo path, so the next run sees
    // the desk as unchanged only while its fields equal this card's.
    entry.hash = FieldHash(FieldsOfVCard(card.data), entry.photo_path);
  }

  void SaveState() {
    // Entries with azon 0 are the dropped ones and are left out.
    SyncState written{state_.account, {}};
    for (const SyncedCard& card : state_.cards)
      if (card.azon != 0) written.cards.push_back(card);
    SaveSyncState(tables_.state_path, written);
  }

  // ---- what changed on the server ----
  void FindServerChanges(std::vector<ServerCard>& changed, std::vector<std::string>& removed) {
    const SyncAccount& account = state_.account;
    new_token_ = account.sync_token;
    new_ctag_ = account.ctag;
    std::vector<CardVersion> versions;
    std::optional<CollectionChanges> changes;
    // An incremental report is tried first where a token is known; where it gives nothing, the
    // collection status and a full listing are used instead.
    if (!account.sync_token.empty()) changes = server_.ChangesSince(account.sync_token);
    if (changes) {
      new_token_ = changes->sync_token;
      versions = std::move(changes->changed);
      for (const std::string& href : changes->removed)
        if (EntryOfHref(href)) removed.push_back(href);
    } else {
      const CollectionStatus status = server_.Status();
      const bool first = state_.cards.empty() && account.ctag.empty() && account.sync_token.empty();
      // Without a token, an unchanged ctag means nothing changed on the server, and the listing is
      // skipped; a first sync always lists.
      if (!first && account.sync_token.empty() && !status.ctag.empty() && status.ctag == account.ctag) return;
      new_token_ = status.sync_token;
      new_ctag_ = status.ctag;
      versions = server_.ListCards();
      std::unordered_set<std::string> present;
      for (const CardVersion& version : versions) present.insert(version.href);
      for (const SyncedCard& card : state_.cards)
        if (!present.contains(card.href)) removed.push_back(card.href);
    }
    std::vector<std::string> wanted;
    for (const CardVersion& version : versions) {
      const std::optional<std::size_t> entry = EntryOfHref(version.href);
      // A card is fetched when it is new to the state, has no etag, or has an etag that differs
      // from the stored one.
      if (!entry || version.etag.empty() || state_.cards[*entry].etag != version.etag) wanted.push_back(version.href);
    }
    changed = Fetch(wanted);
    std::unordered_set<std::string> fetched;
    for (const ServerCard& card : changed) fetched.insert(card.href);
    for (const std::string& href : wanted)
      if (!fetched.contains(href) && EntryOfHref(href)) removed.push_back(href);
  }

  std::vector<ServerCard> Fetch(const std::vector<std::string>& hrefs) {
    std::vector<ServerCard> cards;
    for (std::size_t at = 0; at < hrefs.size(); at += kFetchBatch) {
      const std::vector<std::string> batch(hrefs.begin() + at, hrefs.begin() + std::min(hrefs.size(), at + kFetchBatch));
      for (ServerCard& card : server_.FetchCards(batch)) cards.push_back(std::move(card));
      // Progress reports cards fetched so far against all wanted, once per batch.
      if (questions_.progress) questions_.progress(static_cast<int>(cards.size()), static_cast<int>(hrefs.size()));
    }
    return cards;
  }

  void TakeServerCard(const ServerCard& card) {
    const SyncedFields remote = FieldsOfVCard(card.data);
    if (const std::optional<std::size_t> entry = EntryOfHref(card.href)) {
      const int azon = state_.cards[*entry].azon;
      // handled_ marks the contact as settled by the server, so PlanLocalWork plans nothing more
      // for it.
      handled_.insert(azon);
      LocalContact* local = Local(azon);
      if (local == nullptr) {
        // The re-added contact gets a new number, which the next insert marks as settled too.
        Record(*entry, card, AddContact(card));  // deleted here, changed there: kept
        handled_.insert(state_.cards[*entry].azon);
      } else if (local->Hash() == state_.cards[*entry].hash) {
        if (local->fields != remote) ++summary_.downloaded;
        SetContact(azon, remote);
        TakeServerPhoto(azon, state_.cards[*entry].card, card.data);
        Record(*entry, card, azon);
      } else {
        // Both sides changed: the base is the fields of the card as it was last synced.
        Merge(*entry, card, FieldsOfVCard(state_.cards[*entry].card), azon);
      }
      return;
    }
    // A card unknown to the state may be a contact the desk already holds; it is paired with that
    // contact instead of being added twice.
    if (const std::optional<int> azon = UnsyncedMatch(remote)) {
      ++summary_.matched;
      handled_.insert(*azon);
      // AddEntry gets only the number and href; Merge with MatchBase fills in the rest and uploads
      // the desk's differences.
      Merge(AddEntry({*azon, card.href}), card, MatchBase(Local(*azon)->fields, remote), *azon);
      return;
    }
    const int azon = AddContact(card);
    handled_.insert(azon);
    Record(AddEntry({azon, card.href}), card, azon);
  }

  // A photo changed on the server comes into the register.
  void TakeServerPhoto(int azon, const std::string& old_card, const std::string& new_card) {
    std::optional<CardPhoto> photo = PhotoOfVCard(new_card);
    if (photo != PhotoOfVCard(old_card)) SetPhoto(azon, std::move(photo));
  }

  // A contact of the register that no state names, of the same person as `remote`.
  std::optional<int> UnsyncedMatch(const SyncedFields& remote) {
    // The index of unpaired contacts by name is built on the first unknown card; the flag stops an
    // index that later empties from being built again.
    if (unsynced_by_name_.empty() && !unsynced_indexed_) {
      for (const auto& [azon, local] : locals_)
        if (!EntryOfAzon(azon)) unsynced_by_name_[local.fields[kNevField]].push_back(azon);
      unsynced_indexed_ = true;
    }
    auto named = unsynced_by_name_.find(remote[kNevField]);
    if (named == unsynced_by_name_.end()) return std::nullopt;
    std::vector<int>& candidates = named->second;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      const LocalContact* local = Local(*it);
      // Candidates that were paired meanwhile, were deleted, or are not the same person are
      // skipped; a match is taken out of the list so that no second card pairs with it.
      if (local == nullptr || !SamePerson(local->fields, remote) || EntryOfAzon(*it)) continue;
      const int azon = *it;
      candidates.erase(it);
      return azon;
    }
    return std::nullopt;
  }

  // Both sides changed since `base`: the merge goes into the register and, where it differs from the server's card, up.
  void Merge(std::size_t entry, const ServerCard& card, const SyncedFields& base, int azon) {
    if (std::optional<Upload> upload = Merged(entry, card, base, azon)) uploads_.push_back(std::move(*upload));
  }

  std::optional<Upload> Merged(std::size_t entry, const ServerCard& card, const SyncedFields& base, int azon) {
    const SyncedFields remote = FieldsOfVCard(card.data);
    const MergedFields merged = MergeFields(base, Local(azon)->fields, remote);
    // Counted as downloaded only where the merge changed the desk's fields.
    if (merged.fields != Local(azon)->fields) ++summary_.downloaded;
    SetContact(azon, merged.fields);
    // The photo: the server's where it changed there, else the desk's where it changed here.
    const std::string& old_card = state_.cards[entry].card;
    const bool known = !old_card.empty();
    const std::optional<CardPhoto> server_photo = PhotoOfVCard(card.data);
    std::optional<PhotoChange> desk_photo;
    // For a card just paired there is no old card: a desk photo then goes up, and the server's
    // photo is taken only where the desk has none.
    if (known && server_photo != PhotoOfVCard(old_card)) {
      SetPhoto(azon, server_photo);
    } else if (const std::string& path = Local(azon)->photo_path; known ? path != state_.cards[entry].photo_path : !path.empty()) {
      desk_photo = ReadPicture(path);
    } else if (!known && server_photo) {
      SetPhoto(azon, server_photo);
    }
    Record(entry, card, azon);
    if (!merged.conflicts.empty()) NoteConflicts(merged);
    // Nothing goes up where the merge equals the server's fields and no desk photo is to be sent;
    // otherwise the upload carries the etag the server's card was read with.
    if (merged.fields == remote && !desk_photo) return std::nullopt;
    return Upload{azon, card.href, card.etag,
                  PatchedCard(card.data, merged.fields, desk_photo ? &*desk_photo : nullptr), state_.cards[entry].uid};
  }

  void NoteConflicts(const MergedFields& merged) {
    ++summary_.conflicts;
    std::string line = Cp1250ToUtf8(merged.fields[kNevField]) + ": ";
    for (std::size_t i = 0; i < merged.conflicts.size(); ++i)
      line += std::string(i > 0 ? ", " : "") + kCardFields[merged.conflicts[i].field].label;
    summary_.conflict_lines.push_back(line);
  }

  void TakeServerRemoval(const std::string& href) {
    const std::optional<std::size_t> entry = EntryOfHref(href);
    if (!entry) return;
    const int azon = state_.cards[*entry].azon;
    handled_.insert(azon);
    const LocalContact* local = Local(azon);
    const bool unchanged_here = local != nullptr && local->Hash() == state_.cards[*entry].hash;
    DropEntry(*entry);
    // Deleted on the server and unchanged here, the contact goes too.
    if (unchanged_here) DeleteContact(azon);
    else if (local != nullptr) handled_.erase(azon);  // changed here, deleted there: kept, and sent again as new
  }

  // ---- what changed on the desk ----
  void PlanLocalWork() {
    for (const auto& [azon, local] : locals_) {
      // Contacts settled by the server's changes are skipped, except those TakeServerRemoval
      // handed back.
      if (handled_.contains(azon)) continue;
      const std::optional<std::size_t> entry = EntryOfAzon(azon);
      if (!entry) {
        // A contact with no entry, a detached one or one changed here and deleted there included,
        // goes up as a new card under a fresh UID and href.
        const std::string uid = NewUid();
        uploads_.push_back(
            {azon, server_.NewCardHref(uid), "", NewCard(local.fields, uid, ReadPicture(local.photo_path)), uid});
      } else if (local.Hash() != state_.cards[*entry].hash) {
        const SyncedCard& card = state_.cards[*entry];
        const PhotoChange photo = ReadPicture(local.photo_path);
        // The photo goes up only where its path changed and the new picture can be read, or where
        // the path was emptied to take the photo away.
        const bool photo_changed = local.photo_path != card.photo_path && (photo || local.photo_path.empty());
        uploads_.push_back({azon, card.href, card.etag,
                            PatchedCard(card.card, local.fields, photo_changed ? &photo : nullptr), card.uid});
      }
    }
    for (std::size_t i = 0; i < state_.cards.size(); ++i) {
      const SyncedCard& card = state_.cards[i];
      // An entry whose contact is gone from the desk and that the server left alone is deleted on
      // the server; detached entries end up here too.
      if (card.azon != 0 && !handled_.contains(card.azon) && Local(card.azon) == nullptr)
        server_deletions_.push_back({i});
    }
  }

  void AskBeforeDeletions() {
    const int server_deletions = static_cast<int>(server_deletions_.size());
    // More than 50 deletions, or more than a tenth of the register, need a yes: in a register of
    // 50 contacts, 6 deletions ask (60 > 50) and 5 do not (50 is not above 50).
    if (!NeedsDeletionQuestion(desk_deletions_ + server_deletions, register_size_)) return;
    if (!questions_.allow_deletions || !questions_.allow_deletions(desk_deletions_, server_deletions))
      throw SyncStopped();
  }

  // The side rows of deleted contacts are written before the contacts, the
  // photos of new ones after, as the register itself does: a cut in between
  // leaves a contact with fewer rows, never rows of a contact that is gone.
  void ApplyToRegister() {
    if (changes_.empty()) return;
    for (const RegisterChange& change : changes_)
      if (change.kind == RegisterChange::Kind::kDelete) DeleteSideRows(change.azon);
    // The side tables are saved before the contacts file, so those rows are gone on disk first.
    SaveTouchedSideTables();
    TQhTable& contacts = tables_.set.T1;
    for (const RegisterChange& change : changes_) {
      if (change.kind == RegisterChange::Kind::kPhoto) {
        ApplyPhoto(change);
        continue;
      }
      if (change.kind == RegisterChange::Kind::kAdd) {
        contacts.Append();
        contacts.FieldByName("Azon").SetAsInteger(change.azon);
      } else if (!contacts.Locate("Azon", std::to_string(change.azon), 0)) {
        continue;
      }
      if (change.kind == RegisterChange::Kind::kDelete) {
        contacts.Delete();
        continue;
      }
      // A row opened by Append needs no Edit; only an existing row does.
      if (change.kind == RegisterChange::Kind::kSet) contacts.Edit();
      for (std::size_t i = 0; i < kSyncedFieldCount; ++i)
        contacts.FieldByName(kCardFields[i].name).SetAsString(change.fields[i]);
      contacts.Post();
    }
    // Cleared so that a later call, from MergedAfterConflict or FinishWrites, applies only newer
    // changes.
    changes_.clear();
    contacts.SaveToFile(tables_.contacts_path);
    // This second save writes the photo rows of new pictures after the contacts.
    SaveTouchedSideTables();
  }

  void DeleteSideRows(int azon) {
    DatabaseTables& set = tables_.set;
    DeleteRowsOf(Photos(), "Azonosito", azon);
    if (set.AttachmentsInUse()) DeleteRowsOf(&set.C1, "Azon", azon);
    if (set.RemindersInUse()) DeleteRowsOf(&set.P1, "NAZON", azon);
  }

  void SaveTouchedSideTables() {
    for (TQhTable* side : touched_side_tables_) side->SaveToFile(side->FilePath());
    touched_side_tables_.clear();
  }

  // The picture written first, then its row: a row never names a picture that is not there.
  void ApplyPhoto(const RegisterChange& change) {
    TQhTable& photos = *Photos();
    if (change.photo) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(change.picture_path).parent_path(), ignored);
      // A picture that cannot be written leaves the photo row as it was.
      if (!WriteFileAtomically(*FileSystem::Default(), change.picture_path, change.photo->bytes).ok()) return;
      if (photos.Locate("Azonosito", std::to_string(change.azon), 0)) {
        photos.Edit();
      } else {
        photos.Append();
        photos.FieldByName("Azonosito").SetAsInteger(change.azon);
      }
      // The conversion was already checked when SetPhoto planned the path.
      photos.FieldByName("Foto").SetAsString(*Utf8ToCp1250(change.picture_path));
      photos.Post();
      MarkTouched(&photos);
    } else {
      DeleteRowsOf(&photos, "Azonosito", change.azon);
    }
  }

  void MarkTouched(TQhTable* table) {
    if (std::find(touched_side_tables_.begin(), touched_side_tables_.end(), table) == touched_side_tables_.end())
      touched_side_tables_.push_back(table);
  }

  void DeleteRowsOf(TQhTable* table, const char* field, int azon) {
    if (table == nullptr) return;
    bool any = false;
    // Each Delete removes the row found, and the loop runs until Locate finds no more rows of the
    // contact.
    while (table->Locate(field, std::to_string(azon), 0)) {
      table->Delete();
      any = true;
    }
    if (any) MarkTouched(table);
  }

  // ---- the server's side ----
  void UploadAndDelete() {
    // Progress counts each upload and each deletion once: 3 uploads and 2 deletions report 1 to 5
    // of 5.
    const int total = static_cast<int>(uploads_.size() + server_deletions_.size());
    int done = 0;
    for (const Upload& upload : uploads_) {
      Send(upload);
      if (questions_.progress) questions_.progress(++done, total);
    }
    for (const ServerDeletion& deletion : server_deletions_) {
      const SyncedCard& card = state_.cards[deletion.entry];
      // The stored etag goes with the deletion; where the call returns false, the card is fetched
      // again and brought back as a new contact.
      if (server_.DeleteCard(card.href, card.etag)) {
        ++summary_.deleted;
        DropEntry(deletion.entry);
      } else {
        // Changed there after it was deleted here: kept.
        for (const ServerCard& fresh : server_.FetchCards({card.href}))
          Record(deletion.entry, fresh, AddContact(fresh));
      }
      if (questions_.progress) questions_.progress(++done, total);
    }
  }

  void Send(Upload upload) {
    PutResult result = server_.PutCard(upload.href, upload.body, upload.if_match);
    if (!result.stored) {
      // A refused PUT is merged with the server's current card and tried once more.
      std::optional<Upload> again = MergedAfterConflict(upload);
      if (!again) return;
      upload = std::move(*again);
      result = server_.PutCard(upload.href, upload.body, upload.if_match);
      if (!result.stored) return;  // changed once more: the next sync takes it up
    }
    ++summary_.uploaded;
    const LocalContact& local = *Local(upload.azon);
    // The entry records the body just sent, the etag the server returned and the desk's hash, so
    // the next run sees no change on either side.
    SyncedCard card{upload.azon, upload.href, upload.uid, result.etag, local.Hash(), upload.body, local.photo_path};
    if (const std::optional<std::size_t> entry = EntryOfAzon(upload.azon)) {
      // A contact sent again under a new href drops its old href key.
      by_href_.erase(state_.cards[*entry].href);
      by_href_[card.href] = *entry;
      state_.cards[*entry] = std::move(card);
    } else {
      AddEntry(std::move(card));
    }
  }

  // A 412: the card changed on the server since it was read. What is there now
  // is merged with the desk's, the register takes the merge, and the merge goes up once more.
  std::optional<Upload> MergedAfterConflict(const Upload& upload) {
    const std::vector<ServerCard> fresh = server_.FetchCards({upload.href});
    if (fresh.empty()) return std::nullopt;
    const std::optional<std::size_t> entry = EntryOfAzon(upload.azon);
    // The old card serves as a base only where the entry is for this same href; otherwise an empty
    // base makes every field where both sides hold differing texts a conflict.
    const bool known = entry && state_.cards[*entry].href == upload.href;
    const SyncedFields base = known ? FieldsOfVCard(state_.cards[*entry].card) : SyncedFields{};
    const std::size_t index = entry ? *entry : AddEntry({upload.azon, upload.href});
    state_.cards[index].href = upload.href;
    by_href_[upload.href] = index;
    std::optional<Upload> again = Merged(index, fresh.front(), base, upload.azon);
    // The merge is written to the register at once, before the second PUT.
    ApplyToRegister();
    return again;
  }

  void FinishWrites() {
    ApplyToRegister();
    SaveState();
  }

  const SyncTables& tables_;
  AddressBookServer& server_;
  SyncState& state_;
  const SyncQuestions& questions_;
  std::unordered_map<int, LocalContact> locals_;
  int last_azon_ = 0;
  int register_size_ = 0;
  std::unordered_map<std::string, std::size_t> by_href_;
  std::unordered_map<int, std::size_t> by_azon_;
  std::unordered_map<std::string, std::vector<int>> unsynced_by_name_;
  bool unsynced_indexed_ = false;
  std::unordered_set<int> handled_;  // contacts the server's changes already settled
  std::vector<RegisterChange> changes_;
  std::vector<TQhTable*> touched_side_tables_;
  std::unordered_set<std::string> planned_pictures_;
  // Filled by Merge and PlanLocalWork, and sent only after the register and the state are saved.
  std::vector<Upload> uploads_;
  std::vector<ServerDeletion> server_deletions_;
  int desk_deletions_ = 0;
  std::string new_token_, new_ctag_;
  SyncSummary summary_;
};

}  // namespace

std::string SummaryLine(const SyncSummary& summary) {
  return std::to_string(summary.downloaded) + " letöltve, " + std::to_string(summary.uploaded) + " feltöltve, " +
         std::to_string(summary.deleted) + " törölve, " + std::to_string(summary.conflicts) + " ütközés";
}

std::vector<std::string> SummaryLines(const SyncSummary& summary) {
  // The first line always carries the four counts; matches and conflicts add lines only where
  // there are any.
  std::vector<std::string> lines{SummaryLine(summary)};
  if (summary.matched > 0)
    lines.push_back(std::to_string(summary.matched) + " névjegy már megvolt a szerveren, összekapcsolva.");
  for (const std::string& conflict : summary.conflict_lines) lines.push_back("Ütközés: " + conflict);
  return lines;
}

bool NeedsDeletionQuestion(int deletions, int register_size) {
  return deletions > kMostDeletionsUnasked || deletions * 10 > register_size;
}

void OpenSetForSync(DatabaseTables& set, const std::string& database) {
  for (TQhTable* table : {&set.T1, &set.K1, &set.C1, &set.P1}) table->PartialOpen = false;
  DatabaseTables::OpenInRole(set.T1, database, TableRole::Contacts);
  const std::string base = BasePath(database);
  const struct {
    TQhTable& table;
    std::string path;
    TableRole role;
  } sides[] = {{set.K1, PhotoTablePath(base), TableRole::Photos},
               {set.C1, AttachmentTablePath(base), TableRole::Attachments},
               {set.P1, ReminderTablePath(base), TableRole::Reminders}};
  // A side table is opened only where its file exists; a missing one stays unused.
  for (const auto& side : sides)
    if (std::filesystem::exists(side.path)) DatabaseTables::OpenInRole(side.table, side.path, side.role);
}

SyncSummary SynchronizeRegister(const SyncTables& tables, AddressBookServer& server, SyncState& state,
                                const SyncQuestions& questions) {
  // Each call builds a fresh RegisterSync, which changes state in place.
  return RegisterSync(tables, server, state, questions).Run();
}

}  // namespace qht
