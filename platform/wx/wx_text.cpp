// The one crossing between the program's CP1251 texts and the toolkit's strings.
#include "platform/wx/wx_text.h"

#include "platform/cp1251.h"
#include "platform/paths.h"

// Texts and paths cross in both directions by way of UTF-8; the path pair also passes through
// std::filesystem::path.
wxString ToWx(std::string_view cp1251) { return wxString::FromUTF8(Cp1251ToUtf8(cp1251)); }

std::string FromWx(const wxString& text) {
    // Kept in a named local because the view below points into this buffer.
    wxScopedCharBuffer utf8 = text.ToUTF8();
    return Utf8ToCp1251(std::string_view(utf8.data(), utf8.length()));
}

wxString PathToWx(std::string_view cp1251Path) {
    std::u8string utf8 = FsPath(cp1251Path).u8string();
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

std::string PathFromWx(const wxString& path) {
    wxScopedCharBuffer utf8 = path.ToUTF8();
    // The char8_t string makes the path constructor read the bytes as UTF-8, whatever the locale.
    return Cp1251Path(std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.length())));
}
