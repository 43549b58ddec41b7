// The INI reader and writer of the settings file.
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

namespace {

// One line of the file with its terminator kept, so untouched lines are written back unchanged.
struct Line {
    std::string text;        // without the terminator
    std::string terminator;  // "\r\n", "\n" or "" for a last line without one
};

constexpr const char* kNewLine = "\r\n";

unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);  // А..Я
    if (c == 0xA8) return 0xB8;                                             // Ё
    return c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r') --end;
            line.text = bytes.substr(pos, end - pos);
            line.terminator = bytes.substr(end, nl + 1 - end);
            pos = nl + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// What identifies one state of a file: a write, a replacement or a rename changes it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> Stamp(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file changed less than this before it was read may change again without its stamp showing
// it (file times are kept to a clock tick, on some file systems to two seconds).
constexpr long kStampSettlingSeconds = 2;

// The lines of the settings file last read, kept while the file keeps the stamp it had when it
// was read: the program reads dozens of keys one after another (at start, when the drawings
// open), and each would read and split the whole file again. Every write forgets it.
struct CachedFile {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const std::vector<Line>> lines;
};

CachedFile& Cache() {
    static CachedFile cache;
    return cache;
}

void ForgetCachedFile() { Cache() = CachedFile{}; }

// The file's lines, or null when it cannot be read.
std::shared_ptr<const std::vector<Line>> ReadLines(std::string_view path) {
    const std::filesystem::path file = FsPath(path);
    const std::optional<FileStamp> before = Stamp(file);
    CachedFile& cache = Cache();
    if (before && cache.lines && cache.path == path && cache.stamp == *before) return cache.lines;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto lines = std::make_shared<const std::vector<Line>>(SplitLines(bytes));
    // Kept only when the file stood still while it was read and had settled before.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::optional<FileStamp> after = Stamp(file);
    if (before && after && *before == *after &&
        now.tv_sec - before->modified.tv_sec > kStampSettlingSeconds &&
        now.tv_sec - before->changed.tv_sec > kStampSettlingSeconds) {
        cache = CachedFile{std::string(path), *before, lines};
    } else if (cache.path == path) {
        ForgetCachedFile();
    }
    return lines;
}

std::function<void(std::string_view, bool)>& WriteObserver() {
    static std::function<void(std::string_view, bool)> observer;
    return observer;
}

// Writes every byte to the descriptor; false on a short write.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The whole file is written to a new file beside it, which then takes the old one's place: a
// write that fails or is cut short leaves the old file as it was. The new file keeps the old
// one's access rights.
bool ReplaceFile(const std::string& bytes, std::string_view path) {
    const std::string target(path);
    std::string temp;
    const int fd = CreateUniqueFile(target, 0666, false, temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    const int rights = FileRights(target);
    if (ok && rights >= 0) ok = ::fchmod(fd, static_cast<mode_t>(rights)) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = RenameFile(temp, target);
    if (!ok) DeleteFile(temp);
    return ok;
}

bool WriteLines(const std::vector<Line>& lines, std::string_view path) {
    std::string bytes;
    for (const Line& line : lines) bytes += line.text + line.terminator;
    ForgetCachedFile();
    const bool written = ReplaceFile(bytes, path);
    if (WriteObserver()) WriteObserver()(path, written);
    return written;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[') return std::nullopt;
    std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// The key name and value of a "key=value" line.
bool KeyValue(std::string_view text, std::string_view& key, std::string_view& value) {
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(text.substr(0, eq));
    value = Trim(text.substr(eq + 1));
    return true;
}

// Where a section's lines lie: [header, end) with the header line at `header`.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string_view> name = SectionName(lines[i].text);
        if (!name || !SameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text)) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span,
                                   std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        std::string_view k, v;
        if (KeyValue(lines[i].text, k, v) && SameName(k, key)) return i;
    }
    return std::nullopt;
}

std::string Cut(std::string_view s, std::size_t maxLength) {
    return std::string(s.substr(0, maxLength));
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key,
                                     std::string_view path) {
    std::shared_ptr<const std::vector<Line>> lines = ReadLines(path);
    if (!lines) return std::nullopt;
    std::optional<SectionSpan> span = FindSection(*lines, section);
    if (!span) return std::nullopt;
    std::optional<std::size_t> at = FindKey(*lines, *span, key);
    if (!at) return std::nullopt;
    std::string_view k, v;
    KeyValue((*lines)[*at].text, k, v);
    return std::string(Unquote(v));
}

}  // namespace

std::string ProfileGetString(std::string_view section, std::string_view key, std::string_view def,
                             std::string_view path, std::size_t maxLength) {
    std::optional<std::string> value = FindValue(section, key, path);
    if (value) return Cut(*value, maxLength);
    std::string_view d = def;
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return Cut(d, maxLength);
}

int ProfileGetInt(std::string_view section, std::string_view key, int def, std::string_view path) {
    std::optional<std::string> value = FindValue(section, key, path);
    if (!value || value->empty()) return def;
    const std::string& s = *value;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (n < 10000000000LL) n = n * 10 + (s[i] - '0');
        ++i;
    }
    if (negative) n = -n;
    return static_cast<int>(n);  // wraps like a 32-bit conversion
}

bool ProfileWriteString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view path) {
    std::size_t cut = value.find_first_of("\r\n");
    if (cut != std::string_view::npos) value = value.substr(0, cut);
    std::shared_ptr<const std::vector<Line>> read = ReadLines(path);
    std::vector<Line> lines = read ? *read : std::vector<Line>{};
    std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span) {
        if (!lines.empty() && lines.back().terminator.empty()) lines.back().terminator = kNewLine;
        std::string header = "[";
        header.append(section).append("]");
        lines.push_back({header, kNewLine});
        lines.push_back({std::string(key) + "=" + std::string(value), kNewLine});
        return WriteLines(lines, path);
    }
    if (std::optional<std::size_t> at = FindKey(lines, *span, key)) {
        std::string_view k, v;
        KeyValue(lines[*at].text, k, v);
        lines[*at].text = std::string(k) + "=" + std::string(value);
        if (lines[*at].terminator.empty()) lines[*at].terminator = kNewLine;
        return WriteLines(lines, path);
    }
    // After the last non-blank line of the section (its header when it has no keys).
    std::size_t insertAt = span->header + 1;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (!Trim(lines[i].text).empty()) insertAt = i + 1;
    }
    if (lines[insertAt - 1].terminator.empty()) lines[insertAt - 1].terminator = kNewLine;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 Line{std::string(key) + "=" + std::string(value), kNewLine});
    return WriteLines(lines, path);
}

bool ProfileDeleteKey(std::string_view section, std::string_view key, std::string_view path) {
    std::shared_ptr<const std::vector<Line>> read = ReadLines(path);
    if (!read) return true;
    std::optional<SectionSpan> span = FindSection(*read, section);
    if (!span) return true;
    std::optional<std::size_t> at = FindKey(*read, *span, key);
    if (!at) return true;
    std::vector<Line> lines = *read;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return WriteLines(lines, path);
}

void SetProfileWriteObserver(std::function<void(std::string_view path, bool written)> observer) {
    WriteObserver() = std::move(observer);
}
