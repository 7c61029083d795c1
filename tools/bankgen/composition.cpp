// A full exam's sources, resolved among the bank files of its own folder, and its include
// and except lines checked against them.
#include <algorithm>
#include <map>
#include <set>

#include "bank_file.hpp"
#include "reader.hpp"

namespace bankgen {
namespace fs = std::filesystem;

namespace {

// Gives the name an except line's field takes in error messages. The "?" is reached only by a
// value outside the three listed enumerators.
const char* field_name(Exception::Field f) {
  switch (f) {
    case Exception::Field::category:
      return "category";
    case Exception::Field::type:
      return "type";
    case Exception::Field::correct:
      return "correct flags";
  }
  return "?";
}

// The modules of the other bank files of the same folder.
std::map<std::string, fs::path> modules_beside(const BankFile& bank) {
  // The files are sorted before emplace, and emplace keeps the first entry of a key. So when two
  // files give the same module name, the one with the smaller path wins, whatever order the
  // directory lists them in. The bank's own file is skipped through fs::equivalent, not by
  // comparing names.
  std::map<std::string, fs::path> modules;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(bank.path.parent_path()))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files)
    if (!fs::equivalent(f, bank.path)) modules.emplace(module_name_of(f), f);
  return modules;
}

// Built for one resolve call, which moves its result out of the object.
class Composition {
 public:
  explicit Composition(const BankFile& bank) : bank_(bank), modules_(modules_beside(bank)) {}

  Resolved resolve() {
    // categories must run first, because each inclusion checks its target categories against
    // category_count. exceptions runs last, because it needs both category_count and the
    // record_count totalled by all inclusions.
    categories();
    for (const Inclusion& inc : bank_.inclusions) inclusion(inc);
    exceptions();
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail_at(int line, const std::string& message) const {
    throw FormatError(bank_.path, line, message);
  }

  // A source bank, read once: a book or CD-ROM bank of the same folder.
  const BankFile& source(const std::string& module, int line) {
    // A module already read is found again by its index in out_.sources. An index, unlike a stored
    // reference, stays valid while push_back grows the vector.
    if (auto it = loaded_.find(module); it != loaded_.end()) return out_.sources[it->second];
    const auto found = modules_.find(module);
    if (found == modules_.end())
      fail_at(line, "no bank file in " + bank_.path.parent_path().string() + " has module " +
                        in_quotes(module));
    BankFile file = read_bank_file(found->second);
    // A composed bank cannot be a source, so inclusion is only one level deep.
    if (file.composed())
      fail_at(line, in_quotes(module) + " is a full exam itself: include a book or CD-ROM bank");
    loaded_.emplace(module, out_.sources.size());
    out_.sources.push_back(std::move(file));
    return out_.sources.back();
  }

  void categories() {
    size_t categories = bank_.categories.size();
    if (!bank_.categories_from.empty())
      categories += source(bank_.categories_from, bank_.categories_from_line).categories.size();
    if (categories == 0) fail_at(1, "the full exam has no categories");
    if (categories > kMaxCategories) fail_at(1, "more than 150 categories");
    out_.category_count = static_cast<int>(categories);
  }

  void inclusion(const Inclusion& inc) {
    const BankFile& src = source(inc.module, inc.line);
    const int available = static_cast<int>(src.records.size());
    if (inc.last > available)
      fail_at(inc.line, in_quotes(inc.module) + " has " + std::to_string(available) +
                            " records, not " + std::to_string(inc.last));
    // Each pair maps a source category to an exam category, and only the upper bounds are checked
    // here.
    for (const auto& [from, to] : inc.category_map) {
      if (from > static_cast<int>(src.categories.size()))
        fail_at(inc.line, in_quotes(inc.module) + " has no category " + std::to_string(from));
      if (to > out_.category_count)
        fail_at(inc.line, "the full exam has no category " + std::to_string(to));
    }
    // first and last are inclusive, so records 5 through 9 add 5. The limit is checked after each
    // inclusion, so the error names the line that crosses it.
    out_.record_count += inc.last - inc.first + 1;
    if (out_.record_count > kMaxRecords) fail_at(inc.line, "more than 1000 records");
  }

  void exceptions() {
    // The set is keyed by record and field. A record may take one exception of each of the three
    // fields, but never two of the same field.
    std::set<std::pair<int, Exception::Field>> excepted;
    for (const Exception& e : bank_.exceptions) {
      if (e.record > out_.record_count)
        fail_at(e.line, "the full exam has " + std::to_string(out_.record_count) +
                            " records, not " + std::to_string(e.record));
      if (e.category > out_.category_count)
        fail_at(e.line, "the full exam has no category " + std::to_string(e.category));
      if (!excepted.emplace(e.record, e.field).second)
        fail_at(e.line, "record " + std::to_string(e.record) + " has a second exception of its " +
                            field_name(e.field));
    }
  }

  const BankFile& bank_;
  const std::map<std::string, fs::path> modules_;
  std::map<std::string, size_t> loaded_;  // module -> its place in out_.sources
  Resolved out_;
};

}  // namespace

Resolved resolve_composition(const BankFile& bank) {
  return Composition(bank).resolve();
}

}  // namespace bankgen
