// The one crossing between the program's CP1251 texts and the toolkit's strings.
#include "platform/wx/wx_text.h"

#include "core/cp1251.h"

wxString ToWx(std::string_view cp1251) {
    return wxString::FromUTF8(Cp1251ToUtf8(cp1251));
}

std::string FromWx(const wxString& text) {
    wxScopedCharBuffer utf8 = text.ToUTF8();
    return Utf8ToCp1251(std::string_view(utf8.data(), utf8.length()));
}
