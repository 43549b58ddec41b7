// The two resource files beside the program: the bitmap module (pictures by number, a zip of
// "<number>.bmp" files) and the resource-language module (dialog and menu templates, XRC).
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <map>
#include <memory>
#include <string>

class BitmapModule {
public:
    // Reads every picture of the archive at `path` (CP1251); false when the file is missing, is
    // not an archive, or holds no picture.
    bool Load(const std::string& path);
    bool Has(int id) const { return images_.count(id) != 0; }
    // Picture `id`, or an invalid bitmap when the module has none of that number.
    wxBitmap Bitmap(int id) const;
    wxImage Image(int id) const;

private:
    std::map<int, wxImage> images_;
};

class LangModule {
public:
    // Loads the XRC file at `path` (CP1251); false when it is missing or cannot be read.
    bool Load(const std::string& path);
    wxXmlResource& Resource() { return *resource_; }

private:
    std::unique_ptr<wxXmlResource> resource_;
};
