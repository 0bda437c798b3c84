// DlgDirList and DlgDirSelect over KERNEL's DOS paths: the listed
// directory is always the working directory.
#include "user/dialogs/dialog_dir.h"

#include <optional>
#include <tuple>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "kernel/dos_find.h"
#include "kernel/dospath.h"
#include "user/frame/text.h"
#include "win16/crt.h"
#include "win16/kernel.h"

namespace win16::user {
namespace {

// Turns a file pattern and DDL_ bits into list entries, has a list box or combo box filled, and
// turns a chosen entry back into a path. ListDirectory serves both DlgDirList forms: it changes
// the working directory first and then sends the control its directory message, so the pattern it
// sends carries no directory. SelectEntry undoes the bracket notation that DirectoryEntries
// builds, and CompareListEntries groups entries by the same brackets. A change to that notation
// must be made in all of these.
constexpr unsigned kFileAttributes = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE;
// The DlgDirSelect calls take no buffer size, so this is the room the caller must provide.
constexpr int kPathBuffer = 80;

// Drops "." but keeps "..", which lets the user go up. A name of 76 bytes, its backslash and the
// terminator take 78 of the 80 bytes.
bool Listable(const kernel::DosEntry& found) {
    const std::string_view name = found.name;
    return name != "." && name.size() <= kMaxListedName;
}

// Which of the found entries the attributes ask for.
bool Wanted(const kernel::DosEntry& found, UINT attributes) {
    const bool directory = (found.attrib & _A_SUBDIR) != 0;
    if (directory) return (attributes & DDL_DIRECTORY) != 0;
    // An exclusive listing needs at least one requested attribute on the file: asked for
    // DDL_HIDDEN alone, a file with only the archive bit is left out.
    if (attributes & DDL_EXCLUSIVE) return (static_cast<unsigned>(found.attrib) & attributes & kFileAttributes) != 0;
    return true;
}

// The drive test comes first because a drive such as [-c-] also begins with '[' and would
// otherwise rank as a directory.
int Rank(std::string_view entry) {
    if (entry.size() >= 2 && entry[0] == '[' && entry[1] == '-') return 2;
    return !entry.empty() && entry[0] == '[' ? 1 : 0;
}

bool HasWildcard(std::string_view text) {
    return dbcs::FindChar(text, '*') != std::string_view::npos || dbcs::FindChar(text, '?') != std::string_view::npos;
}

// The directory part of a path (with its backslash or colon) and the rest.
std::pair<std::string, std::string> SplitLast(std::string_view path) {
    size_t cut = 0;
    const size_t backslash = dbcs::FindLastChar(path, '\\');
    if (backslash != std::string_view::npos) cut = backslash + 1;
    if (cut == 0 && path.size() >= 2 && path[1] == ':' && !cp932::IsLeadByte(static_cast<unsigned char>(path[0]))) cut = 2;
    return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::optional<std::string> WorkingDirectory() {
    char buffer[_MAX_PATH];
    if (_getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

// Where a list goes and what the path line shows.
struct ListTarget {
    HWND dialog;
    int list_id;
    int static_id;
    UINT reset;  // LB_RESETCONTENT or CB_RESETCONTENT
    UINT dir;    // LB_DIR or CB_DIR
};

// A null path or a failed directory change returns FALSE before any control is touched, so the old
// list stays on screen. An empty path skips the change and lists the current directory with *.*.
BOOL ListDirectory(const ListTarget& target, LPSTR path, UINT attributes) {
    if (path == nullptr) return FALSE;
    const std::string text = path;
    std::string directory;
    std::string pattern = "*.*";
    if (HasWildcard(text)) {
        std::tie(directory, pattern) = SplitLast(text);
    } else {
        directory = text;  // must name a directory or a drive
    }
    if (!directory.empty() && _chdir(directory.c_str()) != 0) return FALSE;
    if (target.list_id != 0) {
        // Directories and drives get a request of their own with *.*, so the caller's pattern
        // filters files only: with *.TXT the subdirectories still appear.
        const UINT places = attributes & (DDL_DIRECTORY | DDL_DRIVES);
        SendDlgItemMessage(target.dialog, target.list_id, target.reset, 0, 0);
        SendDlgItemMessage(target.dialog, target.list_id, target.dir, attributes & ~places,
                           reinterpret_cast<LPARAM>(pattern.c_str()));
        if (places != 0) {
            // DDL_EXCLUSIVE without any file attribute makes DirectoryEntries leave out files;
            // otherwise this second pass would add them again.
            SendDlgItemMessage(target.dialog, target.list_id, target.dir, places | DDL_EXCLUSIVE,
                               reinterpret_cast<LPARAM>("*.*"));
        }
    }
    if (target.static_id != 0) {
        if (const std::optional<std::string> cwd = WorkingDirectory()) SetDlgItemText(target.dialog, target.static_id, cwd->c_str());
    }
    // The caller gets the bare pattern back, since the directory is now the working one. The
    // buffer needs four bytes for *.* even if the text passed in was shorter.
    lstrcpy(path, pattern.c_str());
    return TRUE;
}

// NAME\ for [NAME], c: for [-c-], a file as it is.
BOOL SelectEntry(const std::string& entry, LPSTR path) {
    std::string chosen = entry;
    BOOL place = FALSE;
    // Drives are tested before directories because both are bracketed. [-c-] has the minimum
    // length of 5; dropping two bytes at each end leaves c, which becomes c:.
    if (entry.size() >= 5 && entry.compare(0, 2, "[-") == 0 && entry.compare(entry.size() - 2, 2, "-]") == 0) {
        chosen = entry.substr(2, entry.size() - 4) + ":";
        place = TRUE;
    } else if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        chosen = entry.substr(1, entry.size() - 2) + "\\";
        place = TRUE;
    }
    CopyToBuffer(chosen, path, kPathBuffer);
    return place;
}

// The message numbers are parameters because list boxes and combo boxes use different ones for the
// same steps. A missing control, no selection (a negative index) or a failed length query gives
// nullopt.
std::optional<std::string> SelectedText(HWND control, UINT get_selection, UINT get_length, UINT get_text) {
    if (control == 0) return std::nullopt;
    const LRESULT index = SendMessage(control, get_selection, 0, 0);
    if (index < 0) return std::nullopt;
    const LRESULT length = SendMessage(control, get_length, static_cast<WPARAM>(index), 0);
    if (length < 0) return std::nullopt;
    // The extra byte takes the terminator written with the text; the resize below removes it
    // again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(control, get_text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

std::vector<std::string> DirectoryEntries(UINT attributes, std::string_view pattern) {
    std::vector<std::string> entries;
    const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    // Files are listed unless the request is exclusive and names no file attribute, as in the
    // second pass of ListDirectory.
    const bool files = !exclusive || (attributes & kFileAttributes) != 0;
    if (files || (attributes & DDL_DIRECTORY)) {
        unsigned mask = attributes & kFileAttributes;
        if (attributes & DDL_DIRECTORY) mask |= _A_SUBDIR;
        // Only a listing of read-only files needs more than the directory holds.
        const kernel::EntryDetail detail =
            exclusive && (attributes & DDL_READONLY) ? kernel::EntryDetail::kEverything : kernel::EntryDetail::kKinds;
        // A failed search counts as an empty one, so the drives below are still listed.
        std::vector<kernel::DosEntry> found = kernel::FindDosEntries(pattern, mask, detail).value_or(std::vector<kernel::DosEntry>{});
        entries.reserve(found.size());
        for (kernel::DosEntry& entry : found) {
            if (!Listable(entry) || !Wanted(entry, attributes)) continue;
            const bool directory = (entry.attrib & _A_SUBDIR) != 0;
            if (!directory && !files) continue;
            entries.push_back(directory ? "[" + entry.name + "]" : std::move(entry.name));
        }
    }
    if (attributes & DDL_DRIVES) {
        for (const char letter : dos::kDriveLetters) {
            entries.push_back(std::string("[-") + static_cast<char>(letter - 'A' + 'a') + "-]");
        }
    }
    return entries;
}

// The sign gives the order: [DOS] against ZIP.EXE is 1 - 0, so the directory comes later although
// names alone might say otherwise.
int CompareListEntries(std::string_view a, std::string_view b) {
    const int rank = Rank(a) - Rank(b);
    if (rank != 0) return rank;
    return dbcs::CompareNoCase(a, b);
}

}  // namespace win16::user

using namespace win16::user;

int DlgDirList(HWND hwndDlg, LPSTR lpszPath, int idListBox, int idStaticPath, UINT uFileType) {
    return ListDirectory(ListTarget{hwndDlg, idListBox, idStaticPath, LB_RESETCONTENT, LB_DIR}, lpszPath, uFileType);
}

int DlgDirListComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox, int idStaticPath, UINT uFileType) {
    return ListDirectory(ListTarget{hwndDlg, idComboBox, idStaticPath, CB_RESETCONTENT, CB_DIR}, lpszPath, uFileType);
}

// TRUE means a directory or drive was chosen. FALSE covers both a file, with its name written to
// lpszPath, and no selection, where the buffer is left untouched.
BOOL DlgDirSelect(HWND hwndDlg, LPSTR lpszPath, int idListBox) {
    const std::optional<std::string> entry =
        SelectedText(GetDlgItem(hwndDlg, idListBox), LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
    if (!entry || lpszPath == nullptr) return FALSE;
    return SelectEntry(*entry, lpszPath);
}

BOOL DlgDirSelectComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox) {
    const std::optional<std::string> entry =
        SelectedText(GetDlgItem(hwndDlg, idComboBox), CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    if (!entry || lpszPath == nullptr) return FALSE;
    return SelectEntry(*entry, lpszPath);
}
