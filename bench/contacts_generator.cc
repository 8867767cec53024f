/*
 * Builds reproducible synthetic contacts from fixed UTF-8 word pools and one seeded Mersenne
 * Twister, then can write them as engine table files. ContactMaker draws every field of a contact
 * in a fixed order from its single random_ stream, so the output depends on the order of the draws
 * as well as on the seed: adding, removing or reordering any draw changes that contact and every
 * contact after it. Make converts each finished UTF-8 value to Windows-1250 and throws if one
 * cannot be converted. GenerateContacts numbers the contacts from 1. WriteContactsTable matches
 * the requested role's fields to contact positions by name, then appends one record per contact
 * and saves.
 */
#include "bench/contacts_generator.h"

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

// Texts here are UTF-8; each contact is turned into Windows-1250 at the end.
constexpr std::string_view kFamilyNames[] = {
    "Nagy",     "Kovács",   "Tóth",    "Szabó",   "Horváth", "Varga",    "Kiss",     "Molnár",   "Németh",
    "Farkas",   "Balogh",   "Papp",    "Takács",  "Juhász",  "Lakatos",  "Mészáros", "Oláh",     "Simon",
    "Rácz",     "Fekete",   "Szilágyi", "Török",  "Fehér",   "Balázs",   "Gál",      "Kis",      "Szűcs",
    "Kocsis",   "Pintér",   "Fodor",   "Szalai",  "Sipos",   "Magyar",   "Lukács",   "Gulyás",   "Bíró",
    "Király",   "László",   "Katona",  "Jakab",   "Sándor",  "Boros",    "Fazekas",  "Kelemen",  "Antal",
    "Somogyi",  "Orosz",    "Fülöp",   "Veres",   "Vincze",  "Hegedűs",  "Deák",     "Bálint",   "Illés",
    "Pál",      "Vass",     "Szőke",   "Fábián",  "Vörös",   "Lengyel",  "Bognár",   "Bodnár",   "Hajdu",
    "Halász",   "Jónás",    "Kozma",   "Máté",    "Székely", "Gáspár",   "Pásztor",  "Bakos",    "Dudás",
    "Orbán",    "Virág",    "Barna",   "Novák",   "Soós",    "Tamás",    "Nemes",    "Pataki",   "Faragó",
    "Kerekes",  "Borbély",  "Barta",   "Péter",   "Szekeres", "Csonka",  "Mezei",    "Márton",   "Ördög",
    "Újvári",   "Ürge",     "Őri",     "Ács",     "Érsek",   "Csizmadia", "Győri",   "Zöld",     "Sárközi",
    "Erdős"};

constexpr std::string_view kGivenNames[] = {
    "László",  "István",  "József",   "János",    "Zoltán",  "Sándor",   "Gábor",     "Ferenc",  "Attila",
    "Péter",   "Tamás",   "Zsolt",    "Tibor",    "András",  "Csaba",    "Imre",      "Lajos",   "György",
    "Balázs",  "Róbert",  "Mihály",   "Károly",   "Béla",    "Dávid",    "Ádám",      "Dániel",  "Gergő",
    "Bence",   "Máté",    "Levente",  "Ödön",     "Örs",     "Győző",    "Mária",     "Erzsébet", "Katalin",
    "Éva",     "Ilona",   "Anna",     "Zsuzsanna", "Margit", "Judit",    "Ágnes",     "Andrea",  "Erika",
    "Krisztina", "Julianna", "Irén",  "Eszter",   "Mónika",  "Edit",     "Gabriella", "Szilvia", "Anita",
    "Csilla",  "Tímea",   "Viktória", "Réka",     "Nóra",    "Zsófia",   "Dóra",      "Fanni",   "Enikő",
    "Boglárka", "Ildikó", "Tünde",    "Emőke",    "Kinga",   "Orsolya",  "Előd"};

constexpr std::string_view kTitles[] = {"dr.", "Dr. med.", "ifj.", "id.", "prof.", "ügyvezető", "igazgató",
                                        "mérnök", "főorvos", "c. egyetemi tanár", "özv."};

constexpr std::string_view kCompanyWords[] = {"Duna",  "Tisza",  "Alföld",  "Mátra",   "Balaton",  "Pannon",
                                              "Hungária", "Kárpát", "Bakony", "Zemplén", "Őrség", "Hajdú",
                                              "Körös", "Nyírség", "Jászság", "Somló"};
constexpr std::string_view kTrades[] = {"Építő",       "Kereskedelmi", "Informatikai", "Szolgáltató",
                                        "Fuvarozó",    "Könyvelő",     "Nyomdaipari",  "Mezőgazdasági",
                                        "Gépészeti",   "Élelmiszer-ipari", "Ügyvédi", "Fogászati"};
constexpr std::string_view kCompanyForms[] = {" Kft.", " Bt.", " Zrt.", " Nyrt.", " Kkt.", " Egyesület"};
constexpr std::string_view kBigCompanies[] = {"Magyar Posta Zrt.", "OTP Bank Nyrt.", "Richter Gedeon Nyrt.",
                                              "MÁV Zrt.", "Semmelweis Egyetem", "Debreceni Egyetem",
                                              "Fővárosi Vízművek Zrt.", "Szegedi Tudományegyetem"};

// A place a contact lives in; area_code follows "06-" in landline numbers built for it.
struct Town {
  std::string_view name;
  std::string_view postal_code;  // empty: a Budapest code made from the district
  std::string_view area_code;
};

// Every entry here has a postal code; only kBudapest leaves it empty, and Make builds that code
// instead of reading this field.
constexpr Town kTowns[] = {
    {"Debrecen", "4024", "52"},        {"Szeged", "6720", "62"},         {"Miskolc", "3525", "46"},
    {"Pécs", "7621", "72"},            {"Győr", "9021", "96"},           {"Nyíregyháza", "4400", "42"},
    {"Kecskemét", "6000", "76"},       {"Székesfehérvár", "8000", "22"}, {"Szombathely", "9700", "94"},
    {"Szolnok", "5000", "56"},         {"Tatabánya", "2800", "34"},      {"Kaposvár", "7400", "82"},
    {"Érd", "2030", "23"},             {"Veszprém", "8200", "88"},       {"Békéscsaba", "5600", "66"},
    {"Zalaegerszeg", "8900", "92"},    {"Sopron", "9400", "99"},         {"Eger", "3300", "36"},
    {"Nagykanizsa", "8800", "93"},     {"Dunaújváros", "2400", "25"},    {"Hódmezővásárhely", "6800", "62"},
    {"Salgótarján", "3100", "32"},     {"Cegléd", "2700", "53"},         {"Ózd", "3600", "48"},
    {"Baja", "6500", "79"},            {"Vác", "2600", "27"},            {"Gödöllő", "2100", "28"},
    {"Szekszárd", "7100", "74"},       {"Pápa", "8500", "89"},           {"Gyöngyös", "3200", "37"},
    {"Esztergom", "2500", "33"},       {"Siófok", "8600", "84"},         {"Mosonmagyaróvár", "9200", "96"},
    {"Balatonfüred", "8230", "87"},    {"Őrbottyán", "2162", "28"},      {"Üröm", "2096", "26"},
    {"Ócsa", "2364", "29"},            {"Hajdúszoboszló", "4200", "52"}, {"Kőszeg", "9730", "94"},
    {"Sárospatak", "3950", "47"}};

constexpr std::string_view kStreetNames[] = {
    "Petőfi Sándor", "Kossuth Lajos", "Rákóczi",        "Dózsa György",  "Széchenyi István", "Ady Endre",
    "Arany János",   "József Attila", "Jókai Mór",      "Bajcsy-Zsilinszky", "Táncsics Mihály", "Béke",
    "Szabadság",     "Fő",            "Kölcsey Ferenc", "Vörösmarty Mihály", "Hunyadi János", "Deák Ferenc",
    "Erkel Ferenc",  "Mátyás király", "Rózsa",          "Tavasz",        "Liliom",          "Madách Imre",
    "Bem József",    "Batthyány",     "Zrínyi Miklós",  "Váci",          "Üllői",           "Andrássy",
    "Múzeum",        "Király",        "Wesselényi",     "Thököly",       "Öntőház",         "Őrmező"};
// "utca" is listed three times, so it is drawn with 3 in 9 odds against 1 in 9 for each other
// kind.
constexpr std::string_view kStreetKinds[] = {"utca", "utca", "utca", "út", "tér", "körút", "sor", "köz", "fasor"};

constexpr std::string_view kSentences[] = {
    "Régi ügyfél, mindig pontosan fizet.",
    "Hétköznap csak délután érhető el.",
    "A születésnapja márciusban van.",
    "Karácsonyi üdvözlőlapot küldeni!",
    "Az iroda a második emeleten van, a kapukód 1234.",
    "Szerződés lejár: 2025. június 30.",
    "Ajánlatot kért a tavaszi felújításra.",
    "Előbb e-mailben kell jelezni, utána telefonálni.",
    "Nyáron Balatonfüreden nyaral, ott is hívható.",
    "A könyvelést ő intézi a cégnél.",
    "Ügyintéző: Kiss Ágnes, mellék 214.",
    "Tűzriadó-gyakorlat után visszahívni.",
    "Az évfolyamtalálkozót ő szervezi.",
    "Parkolni az udvarban lehet, a sorompó gombja a kapu mellett van.",
    "Számlát mindig papíron kér, postán.",
    "A fia, Bence, szintén nálunk dolgozik.",
    "Szabadságon augusztus 1-jétől 21-éig.",
    "Ősszel költözik új irodába, az új címet még nem tudjuk.",
    "Árajánlat elküldve, válaszra vár.",
    "Csak magyarul és németül beszél.",
};

constexpr std::string_view kMailDomains[] = {"freemail.hu", "gmail.com",   "citromail.hu",
                                             "t-online.hu", "outlook.hu",  "invitel.hu"};
constexpr std::string_view kMobilePrefixes[] = {"20", "30", "31", "50", "70"};

// Plain ASCII small letters for a name in an address: accents dropped.
std::string AsciiLower(std::string_view utf8) {
  // Two-byte UTF-8 sequences of the accented vowels in both cases, each mapped to its plain
  // lowercase ASCII letter.
  static constexpr std::pair<std::string_view, char> kLetters[] = {
      {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ö", 'o'}, {"ő", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ű", 'u'},
      {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ö", 'o'}, {"Ő", 'o'}, {"Ú", 'u'}, {"Ü", 'u'}, {"Ű", 'u'}};
  std::string out;
  // At each position the accented sequences are tried first, so a two-byte letter is consumed
  // whole. Any other byte is kept only if it is an ASCII letter or digit, so spaces, dots and
  // hyphens vanish. For example, "Szűcs" gives "szucs".
  for (std::size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const auto& [accented, plain] : kLetters) {
      if (utf8.substr(i, accented.size()) == accented) {
        out += plain;
        i += accented.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = utf8[i++];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    // Uppercase ASCII is lowered here. Non-ASCII bytes that are not in the table fall through both
    // tests and are dropped.
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The parts joined. The elements of a braced list are evaluated in order, so
// random picks made inside it come in the same sequence with every compiler.
std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

// Holds the one engine all draws come from. Each Make call advances it, so contact n depends on
// every contact drawn before it.
class ContactMaker {
 public:
  explicit ContactMaker(std::uint32_t seed) : random_(seed) {}

  // Returns the 15 texts in the contacts table's field order, with azon last.
  ContactValues Make(std::size_t azon) {
    const std::string_view family = Pick(kFamilyNames);
    const std::string_view given = Pick(kGivenNames);
    // Family name first, then given name. In 8 of 100 contacts a second given name follows.
    std::string name = std::string(family) + " " + std::string(given);
    if (Chance(8)) name.append(" ").append(Pick(kGivenNames));
    const bool employed = Chance(55);
    const std::string company = employed ? Company() : std::string();
    // Budapest has 35% odds; otherwise each town in kTowns is equally likely.
    const bool in_budapest = Chance(35);
    const Town& town = in_budapest ? kBudapest : Pick(kTowns);
    // Area "1" marks Budapest; Landline relies on it to choose the shorter area format.
    const std::string area = in_budapest ? "1" : std::string(town.area_code);

    ContactValues utf8 = {
        name,
        Chance(15) ? std::string(Pick(kTitles)) : "",
        company,
        Chance(70) ? Landline(area) : "",
        Chance(80) ? Mobile() : "",
        Chance(15) ? Mobile() : Chance(12) ? AsciiLower(family) + "." + AsciiLower(given) + Digits(2) : "",
        Chance(10) ? Landline(area) : "",
        Chance(75) ? Email(family, given, company) : "",
        Chance(96) ? "Magyarország" : "",
        in_budapest ? std::string("1").append(Number(1, 23, 2)).append(Number(1, 9, 1)) : std::string(town.postal_code),
        std::string(town.name),
        Street(),
        Remark(),
        employed && Chance(45) ? "www." + AsciiLower(company.substr(0, company.find(' '))) + ".hu" : "",
        std::to_string(azon),
    };
    // Every value is converted, including empty ones. Any pool text with a character that cannot
    // be converted makes the first contact that draws it throw.
    ContactValues cp1250;
    for (const std::string& text : utf8) {
      std::optional<std::string> bytes = Utf8ToCp1250(text);
      if (!bytes) throw std::logic_error("not a Windows-1250 text: " + text);
      cp1250.push_back(std::move(*bytes));
    }
    return cp1250;
  }

 private:
  // Its postal code stays empty because Make builds one from a district number instead.
  static constexpr Town kBudapest = {"Budapest", "", "1"};

  // A uniform pick by modulo. N is deduced from the array, so growing a pool needs no other
  // change.
  template <typename T, std::size_t N>
  const T& Pick(const T (&pool)[N]) {
    return pool[random_() % N];
  }
  // Draws 0 to 99 and compares it with percent, so Chance(0) is never true and Chance(100) is
  // always true.
  bool Chance(unsigned percent) { return random_() % 100 < percent; }
  // A uniform integer in [low, high], left-padded with zeros to width. For example, low 1, high 23
  // and width 2 drawing 5 give "05". A longer number is not cut.
  std::string Number(int low, int high, int width) {
    const std::string digits =
        std::to_string(low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1)));
    const auto w = static_cast<std::size_t>(width);
    return digits.size() < w ? std::string(w - digits.size(), '0') + digits : digits;
  }
  // A count of 2 gives 00 to 99 and a count of 3 gives 000 to 999. Every other count uses 9999 as
  // the top, which a count of 4 pads to four digits.
  std::string Digits(int count) { return Number(0, count == 2 ? 99 : count == 3 ? 999 : 9999, count); }

  // Fixed large organisations get 15% odds. Of the rest, 30% (25.5% in all) become a family-name
  // partnership such as "Kovács és Társa Bt."; the other 59.5% join a region word, a trade and a
  // legal form, as in "Duna Informatikai Kft.". The form strings carry their own leading space.
  std::string Company() {
    if (Chance(15)) return std::string(Pick(kBigCompanies));
    if (Chance(30)) return Concat({Pick(kFamilyNames), " és Társa", Pick(kCompanyForms)});
    return Concat({Pick(kCompanyWords), " ", Pick(kTrades), Pick(kCompanyForms)});
  }
  // A Budapest number looks like "06-1-345-0789": a three-digit block from 200 to 999, then four
  // digits. Elsewhere only three digits end it, as in "06-52-345-078".
  std::string Landline(const std::string& area) {
    return area == "1" ? Concat({"06-1-", Number(200, 999, 3), "-", Digits(4)})
                       : Concat({"06-", area, "-", Number(200, 999, 3), "-", Digits(3)});
  }
  std::string Mobile() { return Concat({"06-", Pick(kMobilePrefixes), "-", Number(100, 999, 3), "-", Digits(4)}); }

  std::string Email(std::string_view family, std::string_view given, const std::string& company) {
    const std::string f = AsciiLower(family), g = AsciiLower(given);
    // Local-part odds: family.given 50%, given.family 25%, family plus two digits 25%.
    std::string local = Chance(50) ? f + "." + g : Chance(50) ? g + "." + f : f + Digits(2);
    // With a company, half of the addresses use its first word lowered plus ".hu"; the rest use a
    // free-mail domain.
    const std::string domain = !company.empty() && Chance(50)
                                   ? AsciiLower(company.substr(0, company.find(' '))) + ".hu"
                                   : std::string(Pick(kMailDomains));
    std::string address = local + "@" + domain;
    // An address over 40 bytes is replaced by family@domain with a fresh domain pick. AsciiLower
    // output is ASCII, so the length does not change in Windows-1250.
    return address.size() <= 40 ? address : f + "@" + std::string(Pick(kMailDomains));
  }

  // Builds a street such as "Kossuth Lajos utca 12.". With 30% odds a floor from 1 to 10 and a
  // door from 1 to 40 follow, as in " 3. em. 15.".
  std::string Street() {
    std::string street =
        Concat({Pick(kStreetNames), " ", Pick(kStreetKinds), " ", std::to_string(1 + random_() % 180), "."});
    if (Chance(30)) {
      const unsigned floor = 1 + random_() % 10, door = 1 + random_() % 40;
      street.append(" ").append(std::to_string(floor)).append(". em. ").append(std::to_string(door)).append(".");
    }
    return street;
  }

  std::string Remark() {
    // For kind 0 to 99: below 45 gives no sentence (45%), up to 79 gives one (35%), up to 94 gives
    // two to four (15%), and the last 5% give eight to fifteen.
    const unsigned kind = random_() % 100;
    const unsigned sentences = kind < 45 ? 0 : kind < 80 ? 1 : kind < 95 ? 2 + random_() % 3 : 8 + random_() % 8;
    std::string remark;
    for (unsigned i = 0; i < sentences; ++i) {
      // Sentences are joined by a space, or by CRLF with 30% odds, so remarks can hold line
      // breaks.
      if (i > 0) remark += Chance(30) ? "\r\n" : " ";
      remark += Pick(kSentences);
    }
    return remark;
  }

  // The only randomness source. It is seeded once, so the whole sequence follows from the seed.
  std::mt19937 random_;
};

}  // namespace

// One maker serves the whole run, so GenerateContacts(n) equals the first n contacts of any larger
// run with the same seed. Azon runs from 1 to count.
std::vector<ContactValues> GenerateContacts(std::size_t count, std::uint32_t seed) {
  ContactMaker maker(seed);
  std::vector<ContactValues> contacts;
  contacts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) contacts.push_back(maker.Make(i + 1));
  return contacts;
}

// For each field of the role, finds the contacts field of the same name. It throws
// invalid_argument if the role has a field the contacts table lacks.
void WriteContactsTable(const std::string& path, const std::vector<ContactValues>& contacts, TableRole role) {
  const std::vector<SchemaField>& contact_fields = TableFields(TableRole::Contacts);
  std::vector<std::size_t> contact_field_of;  // for each field of the table
  for (const SchemaField& field : TableFields(role)) {
    const auto found = std::find_if(contact_fields.begin(), contact_fields.end(),
                                    [&](const SchemaField& contact) { return contact.name == field.name; });
    if (found == contact_fields.end()) throw std::invalid_argument("not a contact field: " + std::string(field.name));
    contact_field_of.push_back(static_cast<std::size_t>(found - contact_fields.begin()));
  }
  TQhTable table;
  // The table takes the role's fields, not the contacts fields, and must be opened before records
  // are appended.
  table.FieldDefs = FieldDefinitions(TableFields(role));
  table.Open();
  // One buffer is reused for every record. Each slot is set to a string, possibly empty, and never
  // left as nullopt.
  std::vector<std::optional<std::string>> texts(contact_field_of.size());
  for (const ContactValues& contact : contacts) {
    // If the role's field i is contacts field 3, texts[i] takes contact[3].
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = contact[contact_field_of[i]];
    table.AppendRecord(texts);
  }
  table.SaveToFile(path);
}

}  // namespace qht
