// Damaged and unusual address books of two sizes, imported whole: the bytes
// allocated on the way (what copying a growing text again and again shows)
// and the peak of memory in use must grow with the file, not faster. Counting
// instead of timing keeps the test independent of the machine's speed; the
// time of the same shapes is measured in bench/exchange_benchmarks.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "app/database_set.h"
#include "exchange/address_book_file.h"
#include "exchange/damaged_books.h"
#include "exchange/register_import.h"
#include "tables/test_folder.h"

namespace {

std::atomic<long long> live_bytes{0};
std::atomic<long long> peak_bytes{0};
std::atomic<long long> allocated_bytes{0};

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  allocated_bytes += static_cast<long long>(size);
  const long long live = live_bytes += static_cast<long long>(malloc_usable_size(block));
  long long peak = peak_bytes.load();
  while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  live_bytes -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace qht {
namespace {

struct Cost {
  long long allocated = 0;
  long long peak = 0;
};

class LinearityTest : public testing::Test {
 protected:
  // What importing `file` into an empty register costs.
  Cost ImportCost(const std::string& file) {
    const std::string database = folder_.Path("cel.qh");
    std::filesystem::remove(database);
    {
      TQhTable maker;
      maker.FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
      maker.Open();
      maker.SaveToFile(database);
    }
    const long long live_before = live_bytes, allocated_before = allocated_bytes;
    peak_bytes = live_before;
    {
      TQhTable contacts{"T1"};
      contacts.SetTableName(database);
      contacts.Open();
      ContactImport import({contacts, database, nullptr, PhotoFolder(folder_.Path("cel"))}, *FileSystem::Default());
      ReadAddressBook(file, [&import](const AddressCard& card) { import.Add(card); });
      const ImportResult result = import.Finish();
      EXPECT_FALSE(result.failure);
    }
    return {allocated_bytes - allocated_before, peak_bytes - live_before};
  }

  // Imports the shape at `size` units and at four times as many: about four
  // times the allocations and the peak, give or take what does not grow with
  // the file, and a peak of at most `most_per_byte` times the file (0: any).
  void ExpectLinear(const char* shape, const std::function<std::string(int)>& make, int size,
                    long long most_per_byte = 24) {
    const std::string small = make(size), large = make(4 * size);
    const Cost small_cost = ImportCost(small), large_cost = ImportCost(large);
    std::printf("%s: %zu and %zu bytes; allocated x%.2f; peak %.1f and %.1f times the file\n", shape, small.size(),
                large.size(), static_cast<double>(large_cost.allocated) / static_cast<double>(small_cost.allocated),
                static_cast<double>(small_cost.peak) / static_cast<double>(small.size()),
                static_cast<double>(large_cost.peak) / static_cast<double>(large.size()));
    EXPECT_LT(large_cost.allocated, 6 * small_cost.allocated) << shape;
    EXPECT_LT(large_cost.peak, 6 * small_cost.peak) << shape;
    if (most_per_byte > 0) {
      EXPECT_LT(large_cost.peak, most_per_byte * static_cast<long long>(large.size())) << shape;
    }
  }

  TestFolder folder_{"qht_linearity"};
};

using namespace damaged_books;

TEST_F(LinearityTest, VCardLinesThatJoinWithoutEnd) {
  ExpectLinear("base64 under a head without a colon", Base64UnderHeadWithoutColon, 4000);
  ExpectLinear("quoted-printable soft breaks behind an unbalanced quote", SoftBreaksBehindUnbalancedQuote, 4000);
}

TEST_F(LinearityTest, AVCardOfVeryManyProperties) {
  ExpectLinear("one card of unknown properties", ManyProperties, 40000);
}

TEST_F(LinearityTest, ANoteOfManyDistinctLettersOutsideTheCodePage) {
  ExpectLinear("a note of distinct letters outside the code page", DistinctForeignLetters, 20000);
}

TEST_F(LinearityTest, CsvFilesOfVeryManyColumnsOrRows) {
  ExpectLinear("numbered phone columns", NumberedPhoneColumns, 5000);
  ExpectLinear("numbered address columns", NumberedAddressColumns, 5000);
  ExpectLinear("cells beyond the header", CellsBeyondHeader, 100000);
  // A contact of four bytes costs the register far more than four bytes: only the growth is the reader's.
  ExpectLinear("rows under a long heading", RowsUnderLongHeading, 20000, 0);
}

}  // namespace
}  // namespace qht
