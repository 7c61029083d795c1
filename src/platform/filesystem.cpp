/*
 * Implements the disk-backed FileSystem over POSIX calls. Each name is normalized ("\" becomes
 * "/", and a relative name is put under the current folder); when the exact path is missing, it is
 * resolved one component at a time to a differently-cased entry. Writes go through a Producer
 * whose pieces are gathered in a 64 KiB buffer before they reach the descriptor, and failed calls
 * become run-time error numbers through raise_for_errno. The atomic replace writes a sibling
 * temporary file with a random suffix, syncs it, renames it over the target and then syncs the
 * folder; sweep_temporary_files removes leftovers whose names match that pattern.
 */
#include "platform/filesystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/errors.hpp"
#include "platform/random.hpp"
#include "platform/unique_fd.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// stat follows links, so a link to a regular file counts as a file.
bool is_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a dangling link still counts as existing and resolve keeps the exact name rather
// than searching for another case.
bool path_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Finds `entry` in `folder` ignoring letter case; "" when there is none.
std::string find_ignoring_case(const std::string& folder, const std::string& entry) {
  // An empty folder means the root: resolve starts its prefix at "" and adds each component as "/"
  // plus the entry, so the first component is looked up in "/".
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* e = ::readdir(dir)) {
    // Returns the first match in readdir order; when several entries differ only in case, the
    // directory's order decides which one is found.
    if (iequals(e->d_name, entry)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// `reading` decides what a missing entry means. When reading, the file itself is missing (53);
// when writing, O_CREAT would have made the file, so its folder must be missing (76). Any errno
// not listed becomes the generic access error 75.
[[noreturn]] void raise_for_errno(int err, bool reading) {
  switch (err) {
    case ENOENT:
      raise_error(reading ? 53 : 76);
    case ENOTDIR:
      raise_error(76);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      raise_error(75);
    case ENOSPC:
      raise_error(61);
    default:
      raise_error(75);
  }
}

// 0, or the errno of the failed write.
int write_fd_all(int fd, std::string_view content) {
  // Loops because write may take only part of the content; EINTR retries the same remaining piece,
  // and `done` counts the bytes already written.
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Writes what `produce` puts to `fd`, gathered into writes of a buffer's size: a content
// put line by line costs no more calls than one put whole. A failed write raises.
void produce_into(int fd, const Producer& produce) {
  // Pieces are appended until the next one would overflow kBuffer. For example, with 60000 bytes
  // held, a 10000-byte piece first flushes the 60000 and is then buffered. A piece of kBuffer
  // bytes or more is written directly, after the flush, so the order of the bytes is kept.
  constexpr size_t kBuffer = 65536;
  std::string buffer;
  const auto flush = [&] {
    if (const int err = write_fd_all(fd, buffer); err != 0) raise_for_errno(err, false);
    buffer.clear();
  };
  produce([&](std::string_view piece) {
    if (buffer.size() + piece.size() > kBuffer) flush();
    if (piece.size() >= kBuffer) {
      if (const int err = write_fd_all(fd, piece); err != 0) raise_for_errno(err, false);
    } else {
      buffer += piece;
    }
  });
  // Writes the last partial buffer; when produce put nothing, the buffer is empty and nothing is
  // written.
  flush();
}

// The lambda holds the view, not a copy, so the Producer must run while `content` is still alive,
// as each caller here does within the same call.
Producer whole(std::string_view content) {
  return [content](const std::function<void(std::string_view)>& put) { put(content); };
}

// The 0644 mode applies only when the file is created; `flags` adds O_TRUNC or O_APPEND. A failed
// close raises 57, the device error, which is kept apart from the open errors.
void write_with_flags(const std::string& path, const Producer& produce, int flags) {
  UniqueFd fd(::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.valid()) raise_for_errno(errno, false);
  produce_into(fd.get(), produce);
  if (!fd.close()) raise_error(57);
}

// Reads a descriptor it owns.
class DiskFileReader final : public FileReader {
 public:
  explicit DiskFileReader(UniqueFd fd) : fd_(std::move(fd)) {}

  // A return of 0 means the end of the file and ends the callers' read loops; a read interrupted
  // by a signal is retried.
  size_t read(char* buffer, size_t size) override {
    while (true) {
      const ssize_t n = ::read(fd_.get(), buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) raise_error(errno == EISDIR ? 75 : 57);  // a folder is no file
    }
  }

 private:
  UniqueFd fd_;
};

// A name with a NUL would name another file once it reaches the system.
void check_name(std::string_view name) {
  // Raises 52, bad file name, before any system call sees the name.
  if (name.find('\0') != std::string_view::npos) raise_error(52);
}

constexpr std::string_view kTemporaryMark = ".pvtmp-";
constexpr int kTemporaryHexDigits = 16;

std::string temporary_suffix() {
  // When random_hex yields nothing, no unguessable name can be made, so the write fails with 75.
  std::optional<std::string> hex = random_hex(kTemporaryHexDigits / 2);
  if (!hex) raise_error(75);
  return std::move(*hex);
}

// A new temporary file beside `path` under a name nobody can guess, never through a link
// someone planted: its descriptor, and its name in `temp`.
UniqueFd create_temporary(const std::string& path, std::string& temp) {
  // For "/a/b/out.ini", folder is "/a/b/" and base is "out.ini", giving "/a/b/.out.ini.pvtmp-"
  // followed by the suffix.
  const std::string folder = folder_of(path);
  const std::string base = path.substr(folder.size());
  // Only a name clash (EEXIST) retries with a new suffix; any other failure raises at once, and 16
  // clashes in a row give up with 75.
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = folder + "." + base + std::string(kTemporaryMark) + temporary_suffix();
    UniqueFd fd = create_new_file(temp, 0644);
    if (fd.valid()) return fd;
    if (errno != EEXIST) raise_for_errno(errno, false);
  }
  raise_error(75);
}

// After a rename the folder's own entry must reach the disk too, or a crash can lose it.
void sync_folder(const std::string& folder) {
  // A bare name's folder is "", which means the current directory. A failure to open or sync the
  // folder is ignored, since the rename has already taken place.
  const UniqueFd fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

// True only for a name that ends in the mark followed by exactly 16 lowercase hex digits. rfind
// takes the last mark, so a base name that itself contains the mark still parses.
bool is_temporary_name(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos ||
      name.size() - mark - kTemporaryMark.size() != kTemporaryHexDigits)
    return false;
  return name.substr(mark + kTemporaryMark.size()).find_first_not_of("0123456789abcdef") ==
         std::string_view::npos;
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A CR directly followed by LF is one line end, and i skips the LF. For example, "a\r\n\nb"
  // gives "a", "", "b"; a line end at the very end adds no empty last line, and "" gives no lines.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> read_lines(const FileSystem& files, std::string_view name) {
  return split_lines(files.read_all(name));
}

std::string join_lines(const std::vector<std::string>& lines) {
  // Every line, the last one included, ends in CR LF.
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void append_line(FileSystem& files, std::string_view name, std::string_view line) {
  std::string text(line);
  text += "\r\n";
  files.append(name, text);
}

UniqueFd create_new_file(const std::string& path, unsigned mode) {
  // With O_CREAT, O_EXCL fails with EEXIST whenever the path exists, even as a link; O_NOFOLLOW
  // refuses a link as the last component.
  return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

std::string folder_of(std::string_view path) {
  const auto p = path.rfind('/');
  // The slash is kept: "/a/b.txt" gives "/a/", "b.txt" gives "", and a path ending in "/" is its
  // own folder.
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string with_trailing_slash(std::string folder) {
  // An empty folder becomes "/", the root.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> read_at_most(const FileSystem& files, std::string_view name,
                                        size_t limit) {
  const std::unique_ptr<FileReader> reader = files.open_reader(name);
  std::string text;
  char buf[16 * 1024];
  while (const size_t n = reader->read(buf, sizeof buf)) {
    // Compares against the room left (limit minus what is held) so the sum cannot overflow; a file
    // of exactly `limit` bytes is still returned.
    if (n > limit - text.size()) return std::nullopt;
    text.append(buf, n);
  }
  return text;
}

void make_folders(FileSystem& files, std::string_view folder) {
  const std::string path = replace(folder, "\\", "/");
  // The search starts at 1, so a leading "/" gives no empty first prefix. For "/a/b/c" the
  // prefixes are "/a", "/a/b" and "/a/b/c", each made when missing; a trailing slash ends the loop
  // without an extra prefix.
  for (size_t slash = path.find('/', 1); true; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && !files.folder_exists(part)) files.make_folder(part);
    if (slash == std::string::npos || slash + 1 == path.size()) break;
  }
}

DiskFileSystem::DiskFileSystem(std::string current_folder, std::string program_folder,
                               std::string cache_folder)
    : current_(with_trailing_slash(std::move(current_folder))),
      program_(with_trailing_slash(std::move(program_folder))),
      cache_(cache_folder.empty() ? std::string() : with_trailing_slash(std::move(cache_folder))) {}

std::string DiskFileSystem::default_cache_folder(std::string_view program_folder) {
  // XDG_CACHE_HOME counts only when it is an absolute path; otherwise HOME/.cache is used, and an
  // unset HOME gives "/.cache".
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  const std::string root = cache != nullptr && cache[0] == '/'
                               ? std::string(cache)
                               : std::string(home != nullptr ? home : "") + "/.cache";
  return root + '/' + std::string(program_folder) + '/';
}

void DiskFileSystem::set_current_folder(std::string folder) {
  current_ = with_trailing_slash(std::move(folder));
}

// The exact path is returned when anything is there. Otherwise each component is kept when it
// exists, or replaced by a case-insensitive match in the folder resolved so far. The first
// component with neither returns the normalized path as written, so later components are never
// searched. Empty components are skipped, which collapses repeated slashes.
std::string DiskFileSystem::resolve(std::string_view name) const {
  std::string path = replace(name, "\\", "/");
  if (path.empty() || path[0] != '/') path = current_ + path;
  if (path_exists(path)) return path;
  // Walk the components, replacing each missing one by a differently-cased match.
  std::string resolved;
  size_t i = 1;
  while (i <= path.size()) {
    size_t next = path.find('/', i);
    if (next == std::string::npos) next = path.size();
    const std::string entry = path.substr(i, next - i);
    if (!entry.empty()) {
      std::string candidate = resolved + "/" + entry;
      if (!path_exists(candidate)) {
        const std::string match = find_ignoring_case(resolved, entry);
        if (match.empty()) return path;
        candidate = resolved + "/" + match;
      }
      resolved = candidate;
    }
    i = next + 1;
  }
  // A trailing slash on the input is kept, so a folder name still ends in "/".
  if (!path.empty() && path.back() == '/') resolved += '/';
  return resolved;
}

bool DiskFileSystem::exists(std::string_view name) const {
  // A name with a NUL simply does not exist here; it is not an error, unlike in the operations
  // that call check_name.
  return name.find('\0') == std::string_view::npos && is_file(resolve(name));
}

bool DiskFileSystem::folder_exists(std::string_view name) const {
  return name.find('\0') == std::string_view::npos && is_folder(resolve(name));
}

std::unique_ptr<FileReader> DiskFileSystem::open_reader(std::string_view name) const {
  check_name(name);
  // The exact name first: the page head is read for every question, so the common case
  // costs no more calls than it must.
  std::string path = replace(name, "\\", "/");
  if (path.empty() || path[0] != '/') path = current_ + path;
  // The first open avoids resolve's stat calls. Only a missing name (ENOENT) falls back to the
  // case-insensitive lookup; any other failure is reported for the exact path.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid() && errno == ENOENT) {
    path = resolve(name);
    fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  }
  if (!fd.valid()) {
    const int err = errno;
    // When the folder of the path last tried is also missing, this reports 76 instead of 53.
    if (err == ENOENT && !is_folder(folder_of(path))) raise_error(76);
    raise_for_errno(err, true);
  }
  return std::make_unique<DiskFileReader>(std::move(fd));
}

std::string DiskFileSystem::read_all(std::string_view name) const {
  const std::unique_ptr<FileReader> reader = open_reader(name);
  std::string content;
  char buf[65536];
  while (const size_t n = reader->read(buf, sizeof buf)) content.append(buf, n);
  return content;
}

// Accepts every write; a subclass overrides it and raises to refuse a path.
void DiskFileSystem::check_writable(const std::string&) const {}

void DiskFileSystem::write_all(std::string_view name, std::string_view content) {
  write_all_from(name, whole(content));
}

void DiskFileSystem::write_all_from(std::string_view name, const Producer& produce) {
  check_name(name);
  const std::string path = resolve(name);
  check_writable(path);
  // O_TRUNC empties an existing file before the content is written, so an error in produce leaves
  // the file partly written.
  write_with_flags(path, produce, O_TRUNC);
}

void DiskFileSystem::append(std::string_view name, std::string_view content) {
  check_name(name);
  const std::string path = resolve(name);
  check_writable(path);
  write_with_flags(path, whole(content), O_APPEND);
}

void DiskFileSystem::replace_atomic(std::string_view name, std::string_view content) {
  replace_atomic_from(name, whole(content));
}

void DiskFileSystem::replace_atomic_from(std::string_view name, const Producer& produce) {
  check_name(name);
  const std::string path = resolve(name);
  check_writable(path);
  std::string temp;
  // The temporary file lies in the target's own folder, so the rename stays within one file
  // system.
  UniqueFd fd = create_temporary(path, temp);
  try {
    produce_into(fd.get(), produce);
  } catch (...) {
    // The descriptor is closed before the unlink, and the exception from produce or from a failed
    // write is rethrown unchanged.
    fd.reset();
    ::unlink(temp.c_str());  // a failed write leaves nothing behind
    throw;
  }
  const bool synced = ::fsync(fd.get()) == 0;
  const bool closed = fd.close();
  // rename runs only after both fsync and close have succeeded, and its errno is captured at once,
  // before unlink can change errno.
  const int rename_err = synced && closed && ::rename(temp.c_str(), path.c_str()) != 0 ? errno : 0;
  // On any of the three failures the temporary file is removed and the old file stays. A rename
  // error keeps its errno's meaning; the other failures become 57.
  if (!synced || !closed || rename_err != 0) {
    ::unlink(temp.c_str());
    if (rename_err != 0) raise_for_errno(rename_err, false);
    raise_error(57);
  }
  sync_folder(folder_of(path));
}

void DiskFileSystem::remove(std::string_view name) {
  check_name(name);
  const std::string path = resolve(name);
  check_writable(path);
  // A missing name, or a folder, raises 53 before unlink is tried.
  if (!is_file(path)) raise_error(53);
  if (::unlink(path.c_str()) != 0) raise_for_errno(errno, false);
}

void DiskFileSystem::remove_every_case(std::string_view name) {
  check_name(name);
  const std::string path = resolve(name);
  const size_t slash = path.rfind('/');
  // For "/a/Out.ini", folder is "/a" and entry is "Out.ini"; a file in the root gives folder "",
  // which is opened as "/".
  const std::string folder = path.substr(0, slash);
  const std::string entry = path.substr(slash + 1);
  std::vector<std::string> found;
  if (DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str())) {
    while (const dirent* e = ::readdir(dir))
      if (iequals(e->d_name, entry)) found.push_back(folder + "/" + e->d_name);
    ::closedir(dir);
  }
  // All matches are gathered before any unlink, so no entry is removed while the folder is being
  // read; folders among the matches are left alone.
  for (const std::string& file : found) {
    if (!is_file(file)) continue;
    check_writable(file);
    if (::unlink(file.c_str()) != 0) raise_for_errno(errno, false);
  }
}

void DiskFileSystem::make_folder(std::string_view name) {
  check_name(name);
  const std::string path = resolve(name);
  check_writable(path);
  // Only the last folder is made, and an existing one fails through EEXIST as the generic 75;
  // make_folders builds the whole chain.
  if (::mkdir(path.c_str(), 0755) != 0) raise_for_errno(errno, false);
}

void sweep_temporary_files(const std::string& folder, std::chrono::seconds older_than) {
  // A folder that cannot be opened is skipped silently.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(dir)) {
    if (!is_temporary_name(e->d_name)) continue;
    const std::string path = with_trailing_slash(folder) + e->d_name;
    struct stat st {};
    // Uses lstat, so only regular files are removed and never a link that carries a temporary
    // name.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    // Age is measured from the last change. With the default 10 minutes, a file last changed 11
    // minutes ago is removed and one changed 5 minutes ago stays.
    if (now - changed >= older_than) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace pv
