// The Windows profile functions over ProfileStore and LocateProfile.
#include <string>
#include <string_view>
#include <vector>

#include "kernel/dbcs.h"
#include "kernel/profile_location.h"
#include "kernel/profile_store.h"
#include "kernel/user_dirs.h"
#include "win16/kernel.h"

namespace {

using win16::kernel::ProfileDocument;
using win16::kernel::ProfileEdit;
using win16::kernel::ProfileStore;

// Copies `text` into the caller's buffer, cut on a character boundary.
int CopyOut(std::string_view text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::string_view fitted = win16::dbcs::CutToFit(text, static_cast<size_t>(size) - 1);
    fitted.copy(buffer, fitted.size());
    buffer[fitted.size()] = '\0';
    return static_cast<int>(fitted.size());
}

// Names one after another, each ending in a zero, the list in a second one.
// A list that does not fit is cut and still ends in two zeros; the result
// is then size - 2, as Windows reports it.
int CopyNameList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t room = static_cast<size_t>(size) - 1;  // bytes before the final zero
    size_t used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > room) {
            const std::string_view part = win16::dbcs::CutToFit(name, room - used - 1);
            part.copy(buffer + used, part.size());
            buffer[used + part.size()] = '\0';
            buffer[room] = '\0';
            return size - 2;
        }
        name.copy(buffer + used, name.size());
        buffer[used + name.size()] = '\0';
        used += name.size() + 1;
    }
    buffer[used] = '\0';
    return static_cast<int>(used);
}

// Windows 3.1 read an optional minus and the leading digits into a 16-bit
// register: wrap to 16 bits and hand the value back sign-extended, so a
// program storing it in a 16-bit field or an int sees the same number.
UINT ParseProfileInt(std::string_view value) {
    bool negative = false;
    size_t pos = 0;
    if (pos < value.size() && (value[pos] == '-' || value[pos] == '+')) negative = value[pos++] == '-';
    uint16_t number = 0;
    for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos)
        number = static_cast<uint16_t>(number * 10 + (value[pos] - '0'));
    if (negative) number = static_cast<uint16_t>(-number);
    return static_cast<UINT>(static_cast<int>(static_cast<int16_t>(number)));
}

constexpr char kWinIni[] = "WIN.INI";

}  // namespace

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
    UINT result = static_cast<UINT>(nDefault);
    if (lpszSection == nullptr || lpszEntry == nullptr || lpszFilename == nullptr) return result;
    const auto paths = win16::kernel::LocateProfile(lpszFilename);
    if (!paths) return result;
    ProfileStore::Instance().Read(*paths, [&](const ProfileDocument& doc) {
        const std::optional<std::string_view> value = doc.Find(lpszSection, lpszEntry);
        if (value && !value->empty()) result = ParseProfileInt(*value);
    });
    return result;
}

int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer, LPCSTR lpszFilename) {
    const std::string_view fallback = lpszDefault != nullptr ? lpszDefault : "";
    const auto paths = lpszFilename != nullptr ? win16::kernel::LocateProfile(lpszFilename) : std::nullopt;
    if (!paths) return CopyOut(fallback, lpszReturnBuffer, cbReturnBuffer);
    int copied = 0;
    ProfileStore::Instance().Read(*paths, [&](const ProfileDocument& doc) {
        if (lpszSection == nullptr) {
            copied = CopyNameList(doc.SectionNames(), lpszReturnBuffer, cbReturnBuffer);
        } else if (lpszEntry == nullptr) {
            copied = CopyNameList(doc.KeyNames(lpszSection), lpszReturnBuffer, cbReturnBuffer);
        } else {
            const std::optional<std::string_view> value = doc.Find(lpszSection, lpszEntry);
            copied = CopyOut(value ? *value : fallback, lpszReturnBuffer, cbReturnBuffer);
        }
    });
    return copied;
}

int GetPrivateProfileSection(LPCSTR lpszSection, LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename) {
    const auto paths = lpszSection != nullptr && lpszFilename != nullptr ? win16::kernel::LocateProfile(lpszFilename)
                                                                         : std::nullopt;
    if (!paths) return CopyNameList({}, lpszReturnBuffer, cbReturnBuffer);
    int copied = 0;
    ProfileStore::Instance().Read(*paths, [&](const ProfileDocument& doc) {
        copied = CopyNameList(doc.KeyLines(lpszSection), lpszReturnBuffer, cbReturnBuffer);
    });
    return copied;
}

BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename) {
    if (lpszFilename == nullptr) return FALSE;
    const auto paths = win16::kernel::LocateProfile(lpszFilename);
    if (!paths) return FALSE;
    if (lpszSection == nullptr) {
        // Windows' way to flush its cache: what is pending is written and
        // the memory let go.
        if (lpszEntry != nullptr || lpszString != nullptr) return FALSE;
        ProfileStore::Instance().Clear();
        return TRUE;
    }
    if (!ProfileDocument::IsWritableSection(lpszSection)) return FALSE;
    if (lpszEntry != nullptr && !ProfileDocument::IsWritableKey(lpszEntry)) return FALSE;

    const std::string config_dir = win16::kernel::UserConfigDirectory();
    if (paths->write_to.compare(0, config_dir.size() + 1, config_dir + "/") == 0)
        win16::kernel::MakeDirectories(config_dir, 0700);
    ProfileEdit edit;
    edit.section = lpszSection;
    if (lpszEntry == nullptr) {
        edit.kind = ProfileEdit::Kind::kRemoveSection;
    } else {
        edit.key = lpszEntry;
        edit.kind = lpszString == nullptr ? ProfileEdit::Kind::kRemoveKey : ProfileEdit::Kind::kSet;
        if (lpszString != nullptr) edit.value = lpszString;
    }
    return ProfileStore::Instance().Update(*paths, edit) ? TRUE : FALSE;
}

UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, kWinIni);
}

int GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                     int cbReturnBuffer) {
    return GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer,
                                   kWinIni);
}

BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszString, kWinIni);
}
