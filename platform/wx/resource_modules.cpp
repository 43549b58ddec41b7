// Loading the bitmap module and the resource-language module.
#include "platform/wx/resource_modules.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/paths.h"
#include "platform/wx/wx_text.h"

namespace {

// The picture number of an entry "<number>.bmp" (or .png), or 0.
int PictureNumber(const wxString& entryName) {
    wxFileName name(entryName);
    long id = 0;
    // The folder part is ignored, and 0 serves as "no picture": "12.bmp" and "x/12.png" both give
    // 12, while "a12.bmp", "0.bmp" and "70000.bmp" give 0 and are passed over by Load.
    if (!name.GetName().ToLong(&id) || id <= 0 || id > 65535) return 0;
    wxString ext = name.GetExt().Lower();
    return ext == "bmp" || ext == "png" ? static_cast<int>(id) : 0;
}

}  // namespace

BitmapModule::BitmapModule() = default;
BitmapModule::~BitmapModule() = default;

bool BitmapModule::Load(const std::string& path) {
    // The old pictures go first, so after a failed load no number from an earlier archive is
    // found.
    pictures_.clear();
    bytes_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FsPath(path), ec)) return false;
    {
        // Opened at its end, so that tellg gives the size to reserve.
        std::ifstream file(FsPath(path), std::ios::binary | std::ios::ate);
        if (!file) return false;
        bytes_.resize(static_cast<std::size_t>(file.tellg()));
        file.seekg(0);
        if (!file.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size()))) return false;
    }
    wxLogNull quiet;
    wxMemoryInputStream in(bytes_.data(), bytes_.size());
    wxZipInputStream zip(in);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        const int id = PictureNumber(entry->GetName());
        // The first entry of a number wins: with "5.bmp" before "5.png" the second is dropped.
        // Only the entry's description is kept; its data stays packed in bytes_.
        if (id != 0 && !pictures_.count(id)) pictures_[id].entry = std::move(entry);
    }
    // The module counts only when one of its pictures decodes.
    for (const auto& [id, picture] : pictures_) {
        if (Decoded(picture).IsOk()) return true;
    }
    pictures_.clear();
    bytes_.clear();
    return false;
}

const wxImage& BitmapModule::Decoded(const Picture& picture) const {
    if (picture.image) return *picture.image;
    // An invalid image is stored before the attempt, so each early return below leaves the failure
    // remembered and the picture is not tried again.
    picture.image.emplace();
    wxLogNull quiet;
    wxMemoryInputStream in(bytes_.data(), bytes_.size());
    wxZipInputStream zip(in);
    // The entry came from Load's stream, but it is found again in this new one because both read
    // the same bytes_, which must not change while pictures_ holds entries.
    if (!zip.OpenEntry(*picture.entry)) return *picture.image;
    std::vector<char> data;
    char buffer[8192];
    while (zip.CanRead()) {
        zip.Read(buffer, sizeof buffer);
        data.insert(data.end(), buffer, buffer + zip.LastRead());
        if (zip.LastRead() == 0) break;
    }
    wxMemoryInputStream image(data.data(), data.size());
    wxImage decoded;
    if (decoded.LoadFile(image, wxBITMAP_TYPE_ANY)) *picture.image = decoded;
    return *picture.image;
}

wxBitmap BitmapModule::Bitmap(int id) const {
    const wxImage image = Image(id);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxImage BitmapModule::Image(int id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? wxImage() : Decoded(it->second);
}

bool LangModule::Load(const std::string& path) {
    resource_.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FsPath(path), ec)) return false;
    wxLogNull quiet;
    // Kept local until the file has loaded, so a failure leaves resource_ null; Resource() may be
    // called only after Load has returned true.
    auto resource = std::make_unique<wxXmlResource>(wxXRC_NO_SUBCLASSING);
    resource->InitAllHandlers();
    if (!resource->Load(wxFileName(PathToWx(path)).GetFullPath())) return false;
    resource_ = std::move(resource);
    return true;
}
