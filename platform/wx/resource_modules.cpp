// Loading the bitmap module and the resource-language module.
#include "platform/wx/resource_modules.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/paths.h"
#include "platform/wx/wx_text.h"

namespace {

// The picture number of an entry "<number>.bmp" (or .png), or 0.
int PictureNumber(const wxString& entryName) {
    wxFileName name(entryName);
    long id = 0;
    if (!name.GetName().ToLong(&id) || id <= 0 || id > 65535) return 0;
    wxString ext = name.GetExt().Lower();
    return ext == "bmp" || ext == "png" ? static_cast<int>(id) : 0;
}

}  // namespace

bool BitmapModule::Load(const std::string& path) {
    images_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FsPath(path), ec)) return false;
    wxLogNull quiet;
    wxFFileInputStream file(PathToWx(path));
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        int id = PictureNumber(entry->GetName());
        if (id == 0) continue;
        std::vector<char> bytes;
        char buffer[8192];
        while (zip.CanRead()) {
            zip.Read(buffer, sizeof buffer);
            bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
            if (zip.LastRead() == 0) break;
        }
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxImage image;
        if (image.LoadFile(in, wxBITMAP_TYPE_ANY)) images_[id] = image;
    }
    return !images_.empty();
}

wxBitmap BitmapModule::Bitmap(int id) const {
    auto it = images_.find(id);
    return it == images_.end() ? wxBitmap() : wxBitmap(it->second);
}

wxImage BitmapModule::Image(int id) const {
    auto it = images_.find(id);
    return it == images_.end() ? wxImage() : it->second;
}

bool LangModule::Load(const std::string& path) {
    resource_.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FsPath(path), ec)) return false;
    wxLogNull quiet;
    auto resource = std::make_unique<wxXmlResource>(wxXRC_NO_SUBCLASSING);
    resource->InitAllHandlers();
    if (!resource->Load(wxFileName(PathToWx(path)).GetFullPath())) return false;
    resource_ = std::move(resource);
    return true;
}
