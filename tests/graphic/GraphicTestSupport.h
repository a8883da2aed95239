// Images made in the test: small rasters written by the image decoder's own encoders, PDFs drawn with cairo, and a
// folder of their own for each test.
#pragma once

#include "TestFolder.h"
#include "common/ZuError.h"
#include "common/ZuUri.h"

#include <cairo-pdf.h>
#include <filesystem>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <string>

namespace GyrGraphic::testing {

// A w by h image of one colour in a format of the decoder ("png", "jpeg", "bmp", "tiff"), with options such as
// {"x-dpi", "300"}.
inline std::string encodeImage(const char* format, int width, int height,
                               std::initializer_list<std::pair<const char*, const char*>> options = {})
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, 0xff000000);
    std::vector<char*> keys, values;
    for (const auto& [key, value] : options) {
        keys.push_back(const_cast<char*>(key));
        values.push_back(const_cast<char*>(value));
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save_to_bufferv(pixbuf, &buffer, &size, format, keys.data(), values.data(), &error);
    g_object_unref(pixbuf);
    EXPECT_TRUE(saved) << (error ? error->message : format);
    std::string bytes(buffer ? buffer : "", size);
    g_free(buffer);
    return bytes;
}

// A PDF of `pages` pages, each w by h points.
inline std::string makePdf(int pages, double width, double height)
{
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int page = 0; page < pages; ++page) {
        cairo_rectangle(cr, 10, 10, 20, 20);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

class ImageFolder : public TestFolder
{
protected:
    // Writes a file below the folder and answers its URI text.
    icu::UnicodeString write(const std::string& name, const std::string& bytes)
    {
        writeFile(name, bytes);
        return uriOf(name);
    }
    icu::UnicodeString uriOf(const std::string& name) const
    {
        return ZuCommonNS::ZuUri::fromLocalPath((m_folder / name).string()).toString();
    }
    const std::filesystem::path& folder() const { return m_folder; }
};

// The code of the ZuError that `load` throws, 0 when it throws none.
template <class F> std::uint32_t thrownCode(F&& load)
{
    try {
        load();
    } catch (const ZuCommonNS::ZuError& error) {
        return error.getCode();
    }
    return 0;
}

} // namespace GyrGraphic::testing
