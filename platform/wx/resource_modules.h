// The two resource files beside the program: the bitmap module (pictures by number, a zip of
// "<number>.bmp" files) and the resource-language module (dialog and menu templates, XRC).
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class BitmapModule {
public:
    BitmapModule();
    ~BitmapModule();
    // Reads the archive at `path` (CP1251) and lists its pictures; false when the file is missing,
    // is not an archive, or holds no picture that decodes. A picture is decoded when first asked
    // for, so that the pictures no window shows cost nothing.
    bool Load(const std::string& path);
    // Whether the module holds picture `id` and it decodes.
    bool Has(int id) const { return Image(id).IsOk(); }
    // Picture `id`, or an invalid bitmap when the module has none of that number.
    wxBitmap Bitmap(int id) const;
    wxImage Image(int id) const;

private:
    struct Picture {
        std::unique_ptr<wxZipEntry> entry;
        mutable std::optional<wxImage> image;  // decoded once, invalid when it does not decode
    };
    const wxImage& Decoded(const Picture& picture) const;

    std::string bytes_;  // the archive as read
    std::map<int, Picture> pictures_;
};

class LangModule {
public:
    // Loads the XRC file at `path` (CP1251); false when it is missing or cannot be read.
    bool Load(const std::string& path);
    wxXmlResource& Resource() { return *resource_; }

private:
    std::unique_ptr<wxXmlResource> resource_;
};
