/*
 * Moves a printer device's settings between three forms: profile keys in the section named after
 * the device, the Settings struct, and a DEVMODE followed by DriverExtra. read_defaults starts
 * from the driver's paper list and overlays what the profile holds. merge overlays the fields a
 * caller's device mode names, after checking that it belongs to this driver and device.
 * write_defaults stores Settings back as profile keys, and to_devmode builds a full device mode.
 * Papers are found through find_paper by DMPAPER number, falling back to the media keyword carried
 * in the profile or in DriverExtra.
 */
#include "drivers/common/driver_settings.h"

#include <algorithm>
#include <cstring>

namespace print_driver {

namespace {

constexpr int kMaxCopies = 999;

std::string profile_string(const std::string& section, const char* key, const char* profile) {
    // A 300-byte buffer bounds each value; with an empty default, a missing key answers an empty
    // string, which to_int and find_paper treat as absent.
    char buffer[300] = "";
    if (profile) {
        GetPrivateProfileString(section.c_str(), key, "", buffer, sizeof buffer, profile);
    } else {
        GetProfileString(section.c_str(), key, "", buffer, sizeof buffer);
    }
    return buffer;
}

void write_string(const std::string& section, const char* key, const std::string& value,
                  const char* profile) {
    if (profile) {
        WritePrivateProfileString(section.c_str(), key, value.c_str(), profile);
    } else {
        WriteProfileString(section.c_str(), key, value.c_str());
    }
}

int to_int(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Only a whole decimal number counts: "12x" or "" answers the fallback, so a damaged key falls
    // back instead of giving a partial value.
    return *end == '\0' ? static_cast<int>(value) : fallback;
}

template <std::size_t N>
void copy_text(char (&to)[N], const std::string& from) {
    // Text too long for the field is cut to N - 1 bytes and always NUL-terminated; a 300-byte
    // folder keeps 259 bytes.
    std::size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

const print_render::Paper* find_paper(const std::vector<print_render::Paper>& papers,
                                      const std::string& media, int code) {
    // A program changes the number; the keyword tells apart a queue's own sizes.
    if (code != DMPAPER_USER) {
        // With DMPAPER_USER only the media keyword is tried.
        for (const auto& p : papers) {
            if (p.code == code) return &p;
        }
    }
    if (!media.empty()) {
        for (const auto& p : papers) {
            if (p.media == media) return &p;
        }
    }
    return nullptr;
}

Settings read_defaults(const DriverInfo& driver, const std::string& device, const char* profile) {
    std::string default_media;
    std::vector<print_render::Paper> papers = driver.papers(device, &default_media);
    Settings s;
    // papers is taken to be non-empty; the driver's default media, when it names a listed paper,
    // replaces the first entry.
    s.paper = papers.front();
    if (const auto* p = find_paper(papers, default_media, DMPAPER_USER)) s.paper = *p;
    // A missing or unparsable Paper key gives DMPAPER_USER, so only the Media key can then pick
    // the paper; a profile that names no listed paper keeps the default chosen above.
    int code = to_int(profile_string(device, "Paper", profile), DMPAPER_USER);
    if (const auto* p = find_paper(papers, profile_string(device, "Media", profile), code)) {
        s.paper = *p;
    }
    // Any value but DMORIENT_LANDSCAPE, including a missing key, means portrait.
    s.landscape = to_int(profile_string(device, "Orientation", profile), DMORIENT_PORTRAIT) ==
                  DMORIENT_LANDSCAPE;
    // Copies outside 1..999 are clamped: "0" gives 1 and "5000" gives 999.
    s.copies = std::clamp(to_int(profile_string(device, "Copies", profile), 1), 1, kMaxCopies);
    if (driver.has_folder) s.folder = profile_string(device, "Folder", profile);
    return s;
}

void write_defaults(const DriverInfo& driver, const std::string& device, const char* profile,
                    const Settings& s) {
    // Both the number and the keyword are written, so read_defaults can find a queue's own size by
    // keyword when the number is DMPAPER_USER.
    write_string(device, "Paper", std::to_string(s.paper.code), profile);
    write_string(device, "Media", s.paper.media, profile);
    write_string(device, "Orientation",
                 std::to_string(s.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT), profile);
    write_string(device, "Copies", std::to_string(s.copies), profile);
    if (driver.has_folder) write_string(device, "Folder", s.folder, profile);
}

bool merge(const DriverInfo& driver, const std::string& device, const DEVMODE* input, Settings& s) {
    // The device mode must have exactly this size, private size and version; reading DriverExtra
    // at input + 1 below depends on dmDriverExtra having been checked to be its size.
    if (!input || input->dmSize != sizeof(DEVMODE) || input->dmDriverExtra != sizeof(DriverExtra) ||
        input->dmDriverVersion != driver.version) {
        return false;
    }
    char name[CCHDEVICENAME + 1] = "";
    // The name field may lack a NUL, so it is copied into a buffer one byte longer.
    std::memcpy(name, input->dmDeviceName, CCHDEVICENAME);
    // Compares the device's first CCHDEVICENAME - 1 characters, the most that to_devmode stores,
    // so a long device name still matches its own device modes.
    if (device.compare(0, CCHDEVICENAME - 1, name) != 0) return false;
    const auto* extra = reinterpret_cast<const DriverExtra*>(input + 1);
    std::string media(extra->media, strnlen(extra->media, sizeof extra->media));
    if (input->dmFields & DM_PAPERSIZE) {
        std::vector<print_render::Paper> papers = driver.papers(device, nullptr);
        // A number and keyword that match no paper leave the current paper.
        if (const auto* p = find_paper(papers, media, input->dmPaperSize)) s.paper = *p;
    }
    if (input->dmFields & DM_ORIENTATION) {
        if (input->dmOrientation == DMORIENT_PORTRAIT) s.landscape = false;
        // Other orientation values are ignored.
        if (input->dmOrientation == DMORIENT_LANDSCAPE) s.landscape = true;
    }
    if ((input->dmFields & DM_COPIES) && input->dmCopies >= 1) {
        // Counts below 1 are ignored and counts above 999 are cut to 999.
        s.copies = std::min<int>(input->dmCopies, kMaxCopies);
    }
    if (driver.has_folder) {
        // The folder is taken whatever dmFields says, since it lives only in DriverExtra.
        s.folder.assign(extra->folder, strnlen(extra->folder, sizeof extra->folder));
    }
    return true;
}

WholeDevMode to_devmode(const DriverInfo& driver, const std::string& device, const Settings& s) {
    // Value-initialised, so every field not set below is zero.
    WholeDevMode whole{};
    DEVMODE& dm = whole.dm;
    copy_text(dm.dmDeviceName, device);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = driver.version;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmDriverExtra = sizeof(DriverExtra);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    dm.dmOrientation = s.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = static_cast<short>(s.paper.code);
    // Tenths of a millimetre.
    dm.dmPaperLength = static_cast<short>(s.paper.height_pt * 254 / 72 + 0.5);
    dm.dmPaperWidth = static_cast<short>(s.paper.width_pt * 254 / 72 + 0.5);
    dm.dmScale = 100;
    dm.dmCopies = static_cast<short>(s.copies);
    dm.dmDefaultSource = DMBIN_AUTO;
    dm.dmPrintQuality = 300;
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmDuplex = DMDUP_SIMPLEX;
    copy_text(whole.extra.media, s.paper.media);
    copy_text(whole.extra.folder, s.folder);
    return whole;
}

}  // namespace print_driver
