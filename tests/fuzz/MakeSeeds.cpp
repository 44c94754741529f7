// Writes the fuzz targets' seed corpus, seeds/<target>/, with the tests' own
// file builders, and findings/<target>/ with the inputs that once broke a
// reader. Run from scripts/fuzz --seeds; the output is kept in the tree.

#include "framework/app/Buffer.h"
#include "framework/app/DemoFile.h"
#include "framework/app/DemoStream.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "game/play/CLevelData.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "platform/cursor/CursorFileWriter.h"
#include "platform/registry/RegistryFileFormat.h"
#include "platform/registry/RegistryFileWriter.h"
#include "tests/framework/graphics/GifBuilder.h"
#include "tests/framework/graphics/TgaBytes.h"
#include "tests/framework/sound/SoundFileBytes.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Set once by main before a seed is written; Put builds its paths from it.
fs::path gRoot;

// A seed of the target, or with "findings/" before the target's name a finding.
void Put(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    // rfind with position 0 only tests the start of the string. "findings/tga" is used as it
    // stands, while "png" becomes "seeds/png".
    bool finding = folder.rfind("findings/", 0) == 0;
    fs::path path = gRoot / (finding ? folder : "seeds/" + folder) / name;
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends and zero bytes as given, and opening for output empties a file
    // left by an earlier run.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void Put(const std::string& folder, const std::string& name, const std::string& text)
{
    // Copies by the string's length, so zero bytes inside a std::string reach the file. A plain
    // literal passed here ends at its first zero byte and needs an explicit length to keep the
    // rest.
    Put(folder, name, Bytes(text.begin(), text.end()));
}

Bytes ReadBack(const fs::path& path)
{
    // A file that cannot be opened reads as an empty vector.
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Vela::ImageLib::Image* Pattern(int width, int height, bool alpha)
{
    // The caller owns the returned image; WithWriter puts it in a unique_ptr.
    auto* image = new Vela::ImageLib::Image();
    image->Create(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        // The product wraps at 32 bits and the shift leaves 24 bits of scattered colour. For i = 1
        // that is 0x9E3779. With alpha, bits 19 to 23 of it become the alpha, here 0x13, so alpha
        // stays between 0 and 31 and the pixel is 0x139E3779; without, it is 0xFF9E3779.
        uint32_t value = static_cast<uint32_t>(i * 2654435761u >> 8);
        image->mBits[i] = (alpha ? (value << 5 & 0xFF000000u) : 0xFF000000u) | (value & 0xFFFFFF);
    }
    return image;
}

Bytes WithWriter(bool (*write)(const std::string&, const Vela::ImageLib::Image*), int width,
                 int height, bool alpha)
{
    std::unique_ptr<Vela::ImageLib::Image> image(Pattern(width, height, alpha));
    // The writers take only a path, so the bytes go through a temporary file. Its name is fixed:
    // each call must finish with the file before the next one starts, and two runs at the same
    // time would disturb each other.
    fs::path path = fs::temp_directory_path() / "vela_seed.tmp";
    write(path.string(), image.get());
    Bytes bytes = ReadBack(path);
    fs::remove(path);
    return bytes;
}

// A PNG in any colour type, as libpng writes it.
Bytes Png(int width, int height, int colorType, int bitDepth, bool interlaced)
{
    fs::path path = fs::temp_directory_path() / "vela_seed.png";
    FILE* file = std::fopen(path.string().c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error callbacks were given above, so libpng reports a failure by jumping back to this
    // point, and the result is then empty.
    if (setjmp(png_jmpbuf(png)))
        return {};
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four entries are what 2-bit pixels can address. The transparency table is shorter than the
    // palette: entry 0 is transparent, entry 1 half so, and the two left out count as opaque.
    png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    png_byte paletteAlpha[2] = {0, 128};
    // Both tables have to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, paletteAlpha, 2, nullptr);
    }
    png_write_info(png, info);
    // Asks libpng for the packed row size, which depends on depth and channels: 9 grey pixels of 1
    // bit take 2 bytes, 3 grey-alpha pixels of 16 bits take 12.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    // For 2-bit palette pixels the mask 0x33 clears the first and third pixel of each byte, so
    // index 0 alternates with varying ones. Other colour types use all the bits.
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < rowBytes; ++x)
            rows[y][x] = static_cast<uint8_t>((x * 37 + y * 11) &
                                              (colorType == PNG_COLOR_TYPE_PALETTE ? 0x33 : 0xFF));
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes the whole picture at once because an interlaced file goes over the rows several times;
    // libpng runs those passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers; reading the file back before this could miss its
    // end.
    std::fclose(file);
    Bytes bytes = ReadBack(path);
    fs::remove(path);
    return bytes;
}

// A JPEG as libjpeg writes it: grey or colour, baseline or progressive.
Bytes Jpeg(int width, int height, int components, bool progressive)
{
    fs::path path = fs::temp_directory_path() / "vela_seed.jpg";
    FILE* file = std::fopen(path.string().c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    // components has to be 1 or 3, to agree with the two colour spaces chosen below.
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality and the
    // progressive script come after, because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One byte per component, without padding; the same buffer is refilled for each row.
    Bytes line(static_cast<size_t>(width) * components);
    for (int y = 0; y < height; ++y)
    {
        for (size_t x = 0; x < line.size(); ++x)
            line[x] = static_cast<uint8_t>(x * 5 + y * 3);
        // libjpeg expects an array of row pointers, and the address of this single pointer serves
        // as an array of one.
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes the remaining data and the end marker, so it has to come before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    Bytes bytes = ReadBack(path);
    fs::remove(path);
    return bytes;
}

std::vector<uint8_t> Indexes(size_t count, int colors)
{
    // A slow climb of i / 3 mixed with a cycle of seven gives data that is neither flat nor
    // plainly periodic. The remainder keeps each index below colors: i = 10 gives 3 + 3 = 6, which
    // is 2 with four colours.
    std::vector<uint8_t> indexes(count);
    for (size_t i = 0; i < count; ++i)
        indexes[i] = static_cast<uint8_t>((i / 3 + i % 7) % colors);
    return indexes;
}

// Eight entries, so that the indexes made for 8 colours all have one.
const std::vector<uint32_t> kColors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                       0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

void ImageSeeds()
{
    Put("png", "rgba.png", WithWriter(Vela::ImageLib::WritePNGImage, 7, 5, true));
    // Nine 1-bit pixels leave a second byte per row that holds a single pixel.
    Put("png", "grey-1bit.png", Png(9, 3, PNG_COLOR_TYPE_GRAY, 1, false));
    Put("png", "grey-alpha-16bit.png", Png(3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false));
    Put("png", "palette-interlaced.png", Png(10, 9, PNG_COLOR_TYPE_PALETTE, 2, true));
    Put("png", "rgb-interlaced.png", Png(5, 6, PNG_COLOR_TYPE_RGB, 8, true));

    // 17 x 9 is one pixel more than whole 8 x 8 blocks each way, so the last column and row of
    // blocks are only partly used.
    Put("jpeg", "colour.jpg", WithWriter(Vela::ImageLib::WriteJPEGImage, 17, 9, false));
    Put("jpeg", "grey.jpg", Jpeg(8, 8, 1, false));
    Put("jpeg", "progressive.jpg", Jpeg(16, 10, 3, true));

    GifBuilder plain;
    plain.Screen(8, 6, kColors, 3).Descriptor(8, 6, false).Pixels(Indexes(48, 8), 3).Trailer();
    Put("gif", "plain.gif", plain.mBytes);
    // The screen has no colour table here, so the picture's colours come from the table in its own
    // descriptor.
    GifBuilder interlaced("GIF87a");
    interlaced.Screen(5, 9, {}, 0)
        .Comment("seed")
        .GraphicControl(true, 2)
        .Descriptor(5, 9, true, kColors, 3)
        .Pixels(Indexes(45, 8), 3)
        .Trailer();
    Put("gif", "interlaced-local-table.gif", interlaced.mBytes);
    GifBuilder full;
    // 80 * 64 is 5120 indexes, more than the 4096 codes a GIF code table can hold. Four colours
    // keep the indexes within the 2 bits given to the pixel writer.
    full.Screen(80, 64, kColors, 2)
        .Descriptor(80, 64, false)
        .PixelsWithoutClear(Indexes(80 * 64, 4), 2)
        .Trailer();
    Put("gif", "full-table.gif", full.mBytes);

    Put("tga", "pixels.tga",
        Tga(3, 2, 32, 0x28, {0x80112233u, 0xFF445566u, 0x00778899u, 0x12ABCDEFu, 0xFFFFFFFFu, 0}));
    Put("tga", "24-bit.tga", Tga(1, 1, 24, 0x20, {0x00FF00FFu}));

    // Alpha images: kinds, the colour picture's length, the colour and alpha pictures.
    auto alphaSeed = [](int colorKind, int alphaKind, const Bytes& color, const Bytes& alpha)
    {
        // The colour kind is in the low two bits and the alpha kind in the next two, so kinds 3
        // and 1 pack to 0x07. The length is split low byte first into two bytes, which limits the
        // colour picture to 65535 bytes.
        Bytes bytes = {static_cast<uint8_t>(colorKind | alphaKind << 2),
                       static_cast<uint8_t>(color.size()), static_cast<uint8_t>(color.size() >> 8)};
        bytes.insert(bytes.end(), color.begin(), color.end());
        bytes.insert(bytes.end(), alpha.begin(), alpha.end());
        return bytes;
    };
    // Both pictures of a pair have the same size: 4 x 4 here, and 8 x 6 for the GIF with the JPEG.
    Bytes png = WithWriter(Vela::ImageLib::WritePNGImage, 4, 4, false);
    Bytes tga = Tga(4, 4, 32, 0x28, std::vector<uint32_t>(16, 0xFF808080u));
    Put("alpha_image", "png-with-tga.bin", alphaSeed(2, 0, png, tga));
    Put("alpha_image", "tga-with-png.bin", alphaSeed(0, 2, tga, png));
    Put("alpha_image", "gif-with-jpeg.bin", alphaSeed(3, 1, plain.mBytes, Jpeg(8, 6, 1, false)));
    // 0x10 lies above both kind fields, and the colour picture's length is 0, so the alpha picture
    // follows directly.
    Put("alpha_image", "alpha-only.bin", alphaSeed(0x10, 2, {}, png));

    // What the reports found: headers claiming the largest pictures.
    Put("findings/tga", "largest-size-header-only.tga", Tga(16384, 16384, 32, 0x28, {}));
    GifBuilder hollow;
    // The descriptor claims 16384 x 16384 pixels on a screen of 1 x 1, with a single code as data.
    hollow.Screen(1, 1, {}, 0).Descriptor(16384, 16384, false).Codes({{4, 3}}, 2);
    Put("findings/gif", "largest-size-no-data.gif", hollow.mBytes);
    Bytes claimed = Png(1, 1, PNG_COLOR_TYPE_GRAY, 1, false);
    // In a PNG the header's width is at bytes 16 to 19 and its height at 20 to 23, highest byte
    // first. 16384 is 0x4000, so i = 2 writes 0x40 and the others 0.
    for (int i = 0; i < 4; ++i)
    {
        claimed[16 + i] = static_cast<uint8_t>(16384u >> (24 - 8 * i));
        claimed[20 + i] = static_cast<uint8_t>(16384u >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and
    // is stored at 29. Without a new one, a reader that checks it would stop at the header and not
    // get to the claimed size.
    uint32_t crc = static_cast<uint32_t>(crc32(0, &claimed[12], 17));
    for (int i = 0; i < 4; ++i)
        claimed[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    Put("findings/png", "largest-size-one-pixel-of-data.png", claimed);
    // A text chunk after the header whose length asks for 2 GB.
    Bytes chunked = Png(1, 1, PNG_COLOR_TYPE_GRAY, 8, false);
    // The first four bytes are the length 0x7FFFFF00, highest byte first, but only three bytes of
    // chunk data follow.
    const uint8_t text[] = {0x7F, 0xFF, 0xFF, 0x00, 't', 'E', 'X', 't', 'a', '\0', 'b'};
    // 33 is the end of the header chunk: 8 bytes of signature, then 4 of length, 4 of type, 13 of
    // data and 4 of checksum.
    chunked.insert(chunked.begin() + 33, std::begin(text), std::end(text));
    Put("findings/png", "text-chunk-of-2-gb.png", chunked);
    Bytes jpeg = Jpeg(8, 8, 1, false);
    // Looks for the baseline frame header, FF C0. After the marker come two bytes of length and
    // one of precision, so the height is at i + 5 and the width at i + 7. The loop's limit keeps i
    // + 8, the last byte changed, inside the file.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
        {
            for (size_t at : {i + 5, i + 7})
            {
                jpeg[at] = 16384 >> 8;
                jpeg[at + 1] = 16384 & 0xFF;
            }
            // Only the first frame header is changed.
            break;
        }
    Put("findings/jpeg", "largest-size-one-block-of-data.jpg", jpeg);
}

// Shared by the xml, manifest and manifest_load targets. The pictures and the font and widths
// files named here match those WriteFixtures puts into the work folder, so a name changed in one
// place has to change in the other.
const char kManifest[] =
    "<?xml version=\"1.0\"?>\n<!-- seed -->\n<ResourceManifest>\n"
    "<Resources id=\"Init\">\n"
    "  <SetDefaults path=\"\" idprefix=\"IMG_\"/>\n"
    "  <Image id=\"A\" path=\"a\" alphaimage=\"_a.png\" rows=\"2\" cols=\"2\" anim=\"loop\" "
    "framedelay=\"3\" begindelay=\"7\" perframedelay=\"1,,2\"/>\n"
    "  <Image id=\"B\" path=\"b.gif\" nopal a4r4g4b4 minsubdivide alphacolor=\"FF00ff\"/>\n"
    "  <Image id=\"C\" path=\"c.tga\" anim=\"PingPong\" cols=\"2\" framemap=\"1,0\"/>\n"
    "  <Image id=\"D\" path=\"d.jpg\" alphagrid=\"_a.png\" rows=\"2\" anim=\"once\" "
    "enddelay=\"4\" variant=\"v\"/>\n"
    "  <Sound id=\"S\" path=\"s\" volume=\"0.5\" pan=\"-300\"/>\n"
    "  <Font id=\"F\" path=\"font.txt\" tags=\"bold, big\"/>\n"
    "  <Font id=\"W\" path=\"strip.txt\" image=\"strip.png\"/>\n"
    "</Resources>\n"
    "<Resources id=\"Later\"><Image path=\"!program\"/><Font id=\"R\" path=\"!ref:F\"/>"
    "<Image id=\"E\" path=\"a.png\" ddsurface nobits/></Resources>\n"
    "</ResourceManifest>\n";

void TextSeeds()
{
    Put("xml", "manifest.xml", kManifest);
    Put("xml", "entities.xml",
        "<?xml version=\"1.0\"?>\n<a b=\"&lt;&amp;&gt;&quot;&apos;\" c='x'>text &amp; more"
        "<![CDATA[ raw <x> ]]><d/><!-- note --></a>\n");
    // The closing tag names a while b is still open.
    Put("xml", "broken.xml", "<a><b></a>\n");
    Put("manifest", "manifest.xml", kManifest);
    // An Image without attributes, an element of unknown name, and a second group with an id
    // already taken.
    Put("manifest", "errors.xml",
        "<ResourceManifest><Resources id=\"G\"><Image/><Bogus/></Resources>"
        "<Resources id=\"G\"></Resources></ResourceManifest>");
    Put("manifest_load", "manifest.xml", kManifest);

    // The base for the longer descriptors below, which append commands that name Main and so have
    // to follow it. The four characters match the four widths, whose sum of 32 fits the 64-pixel
    // atlas.
    const std::string layers =
        "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
        "Define Chars ('A', 'B', 'C', ' ');\n"
        "CreateHorzSpanRectList Rects (0, 0, 0, 16) (8, 8, 12, 4);\n"
        "LayerSetImageMap Main Chars Rects;\n"
        "LayerSetCharWidths Main Chars (8, 8, 12, 4);\n"
        "LayerSetAscent Main 12; LayerSetAscentPadding Main 2; LayerSetLineSpacingOffset Main 1;\n";
    Put("font_descriptor", "one-layer.txt", layers);
    Put("font_descriptor", "every-command.txt",
        layers +
            "# comment\nSetDefaultPointSize 16; SetCharMap ('a', 'b') ('A', 'B');\n"
            "CreateLayerFrom Outline Main; LayerSetPointSize Outline 12;\n"
            "LayerPointRange Outline 8 40; LayerRequireTags Outline ('bold');\n"
            "LayerExcludeTags Main ('thin'); LayerSetDrawMode Outline 1;\n"
            "LayerSetColorMult Outline (0.5, 1, 1, 1); LayerSetColorAdd Outline (0, 0.1, 0, 0);\n"
            "LayerSetOffset Outline (1, -1); LayerSetSpacing Main 1;\n"
            "LayerSetCharOffsets Main ('A', 'B') ((1, 2), (-1, 0));\n"
            "LayerSetKerningPairs Main ('AB', 'BA') (-2, 1);\n"
            "LayerSetBaseOrder Outline -1; LayerSetCharOrders Main ('A') (3);\n"
            "Define Nested ((1, 2), \"quoted \\\" text\", (3, (4)));\n");
    Put("font_widths", "widths.txt", "4 8\nA 10\nB 10\nC 20\n");
    // The explicit length of 14 keeps the zero byte and the text after it; without it the string
    // would end at "4 8 A 10 ".
    Put("font_widths", "zero-byte.txt", std::string("4 8 A 10 \0 B 5", 14));

    // What the reports found.
    Put("findings/manifest", "frame-delay-overflow.xml",
        "<ResourceManifest><Resources id=\"G\">"
        "<Image id=\"A\" path=\"a.png\" rows=\"4\" anim=\"loop\" framedelay=\"2147483647\"/>"
        "<Image id=\"B\" path=\"a.png\" cols=\"2\" anim=\"loop\" perframedelay=\"2147483647,2\"/>"
        "</Resources></ResourceManifest>");
    Put("findings/font_widths", "space-width-near-2-to-31.txt", "2147483647 10 A 3");
    // The appended command sets the width of the space again, after the base has given it 4.
    Put("findings/font_descriptor", "char-width-near-2-to-31.txt",
        layers + "LayerSetCharWidths Main (' ') (2147483647);\n");
    // Each list names the one before it eight times. L0 holds 8 values and L8, fully expanded, 8
    // to the 9th power, or 134217728, from a text of only nine lines.
    std::string growing = "Define L0 (1, 1, 1, 1, 1, 1, 1, 1);\n";
    for (int i = 1; i <= 8; ++i)
    {
        std::string previous = "L" + std::to_string(i - 1);
        growing += "Define L" + std::to_string(i) + " (" + previous;
        // Starts at 1 because the first of the eight names is already written above.
        for (int n = 1; n < 8; ++n)
            growing += ", " + previous;
        growing += ");\n";
    }
    Put("findings/font_descriptor", "defines-growing-eightfold.txt", growing);
    Put("findings/font_descriptor", "scaled-layer-of-largest-size.txt",
        layers + "SetDefaultPointSize 2048; LayerSetPointSize Main 1;\n");

    // Sources with tuned values, as the debug key re-reads them.
    Put("modval_source", "values.txt",
        "#include \"framework/debug/ModVal.h\"\n\nint Speed()\n{\n    return M(12);\n}\n"
        "double Scale() { return M1(0x1F) * M2(1.5f) + M3(-.25) + M4(-7); }\n"
        "int Name() { return NUM(3) + M(x) + M(); }\r\n");
    Put("modval_source", "two-on-a-line.txt", " a = M(1);\n b = M(2) + M(3);\n c = M(4);\n");
    // 520 spaces push the second value far along its line, and 4294967297 is 2 to the 32nd power
    // plus 1, too large for 32 bits.
    Put("modval_source", "long-line.txt",
        " M(5)" + std::string(520, ' ') + "M1(6)\n M9(4294967297)");
}

void BinarySeeds()
{
    Platform::CursorImage cursor;
    cursor.width = 4;
    cursor.height = 3;
    cursor.hotX = 1;
    cursor.hotY = 2;
    // Twelve pixels fill 4 x 3. Each third one, from the first, is fully transparent and the rest
    // are opaque greys: i = 1 gives 0xFF151515.
    for (int i = 0; i < 12; ++i)
        cursor.pixels.push_back(i % 3 == 0 ? 0 : 0xFF000000u | static_cast<uint32_t>(i * 0x151515));
    Put("cursor", "32-bit.cur", Platform::CursorFileWriter::Write(cursor, 32));
    Put("cursor", "1-bit.cur", Platform::CursorFileWriter::Write(cursor, 1));

    RegistryKey user("");
    bool created = false;
    RegistryKey* app = user.AddChild("Software", created)->AddChild("Game", created);
    // The length is given because the value holds zero bytes; as a plain literal it would shrink
    // to one byte.
    app->SetValue("Volume", 4, std::string("\x40\0\0\0", 4));
    app->SetValue("Name", 1, "player one");
    // The value's name is empty here, unlike the named ones above.
    app->AddChild("Profiles", created)->SetValue("", 3, std::string("\x01\x02\x03", 3));
    RegistryKey machine("");
    machine.SetValue("Path", 1, "/games");
    Put("registry", "store.dat",
        RegistryFileWriter().Encode({{RegistryFileFormat::kCurrentUser, &user},
                                     {RegistryFileFormat::kLocalMachine, &machine}}));

    // Buffers: a count of operation bytes, the operations, then the bytes.
    Vela::Buffer buffer;
    // The operations below follow the order of these writes, so the two lists have to change
    // together.
    buffer.WriteByte(7);
    buffer.WriteBits(5, 3);
    buffer.WriteBoolean(true);
    buffer.WriteShort(-2);
    buffer.WriteLong(123456789);
    buffer.WriteString("seed text");
    // The operation is in the low three bits and its argument above them: 6 | 9 << 3 is 0x4E, with
    // 9 the length of "seed text".
    Bytes ops = {0, 1 | 2 << 3, 2, 3, 5, 4 | 3 << 3, 6 | 9 << 3, 7 | 4 << 3, 5};
    Bytes bytes = {static_cast<uint8_t>(ops.size())};
    bytes.insert(bytes.end(), ops.begin(), ops.end());
    bytes.insert(bytes.end(), buffer.GetDataPtr(), buffer.GetDataPtr() + buffer.GetDataLen());
    Put("buffer", "every-read.bin", bytes);
}

// Sound files as the tests build them, and the Ogg fixtures of the sound tests.
void SoundSeeds(const fs::path& soundFixtures)
{
    using namespace Vela::Test;
    Put("wav", "16-bit-stereo.wav", Wave(2, 44100, 16, Samples16({100, -100, 200, -200})));
    // The LIST chunk has an odd length, which RIFF pads to an even one, so a reader has to step
    // over one more byte to find the format.
    Put("wav", "8-bit-mono-with-list.wav",
        Riff({{"LIST", Bytes(9, 'x')},
              {"fmt ", FormatChunkBody(1, 1, 11025, 8)},
              {"data", Bytes{1, 2, 3, 4}}}));
    // The samples come before the format that says how to read them.
    Put("wav", "data-before-format.wav",
        Riff({{"data", Samples16({1, 2})}, {"fmt ", FormatChunkBody(1, 2, 22050, 16)}}));
    Bytes dep;
    // The text is preceded by its length, so 5 has to match "a.ogg".
    PutU16(dep, 5);
    PutText(dep, "a.ogg");
    PutU32(dep, 7);
    PutU32(dep, 0);
    Put("wav", "cache-with-source.wav",
        Riff({{"fmt ", FormatChunkBody(1, 1, 22050, 16)},
              {"dep ", dep},
              {"data", Samples16({5, 6})}}));
    Put("au", "mu-law.au", Au(24, 6, 1, 8000, 1, Bytes{0xFF, 0xF0, 0x81, 0x01, 0x80, 0x7F}));
    // The data starts at 32 instead of 24 because eight bytes of annotation follow the fixed
    // header.
    Put("au", "linear-annotated.au", Au(32, 4, 2, 8000, 2, Bytes{0, 0x80, 0x7F, 1}, Bytes(8, 'n')));
    // 0xFFFFFFFF is the AU format's mark for a data size that is not known; 16 bytes actually
    // follow.
    Put("au", "unknown-size.au", Au(24, 0xFFFFFFFF, 1, 8000, 1, Bytes(16, 0x10)));
    for (const char* name : {"tone_mono_22050.ogg", "tone_stereo_44100.ogg"})
        Put("ogg", name, ReadBack(soundFixtures / name));

    // The streaming sources of the music libraries.
    Put("audio_stream", "16-bit-stereo.wav", Wave(2, 44100, 16, Samples16({100, -100, 200, -200})));
    Put("audio_stream", "8-bit-mono-with-list.wav",
        Riff({{"LIST", Bytes(9, 'x')},
              {"fmt ", FormatChunkBody(1, 1, 11025, 8)},
              {"data", Bytes{1, 2, 3, 4}}}));
    Put("audio_stream", "tone_mono_22050.ogg", ReadBack(soundFixtures / "tone_mono_22050.ogg"));
}

// A file written by one of the game's savers, read back whole.
template <class Save> Bytes Saved(Save save)
{
    fs::path path = fs::temp_directory_path() / "vela_seed.dat";
    // The temporary string lives until the call returns, so the saver may use the pointer during
    // the call but must not keep it.
    save(path.string().c_str());
    Bytes bytes = ReadBack(path);
    fs::remove(path);
    return bytes;
}

// The bytes behind a leading byte of the target's choices.
Bytes After(uint8_t choice, const Bytes& bytes)
{
    Bytes out = {choice};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Vela::CLevelPath LevelPath(float x, float y, int32_t pointCount)
{
    Vela::CLevelPath path;
    // Points are 4 apart in x while y cycles through 0, 1 and 2, so point 4 lies at x + 16, y + 1.
    for (int32_t i = 0; i < pointCount; ++i)
        path.mPoints.push_back({x + 4.0f * static_cast<float>(i), y + static_cast<float>(i % 3)});
    // The end figure stands at the path's first point.
    path.mEndFigureX = static_cast<int32_t>(x);
    path.mEndFigureY = static_cast<int32_t>(y);
    path.mFirstMark = 5.5f;
    path.mSecondMark = 2.25f;
    path.mBaseSpeedX100 = 30;
    path.mTrackPieces.push_back({0.0f, Vela::CTrackPiece::kRisingSteep, 3, 1, 40});
    path.mTrackPieces.push_back({1.5f, Vela::CTrackPiece::kTubeFalling, 7, 0, 90});
    path.mMarkers.push_back({11, 12});
    return path;
}

// A playable level of two paths whose variants carry one of everything and
// every mirroring.
// An input of the level target that plays: the choice byte, the play bytes, the file.
Bytes Played(uint8_t choice, const Bytes& file)
{
    // Shots at spread points, a swap and a developer word, each followed by a wait.
    static const Bytes kPlay = {128,  100, 20, 60, 90, 32, 200,  60, 16,  100, 120,
                                0x85, 150, 80, 12, 30, 70, 0xC4, 90, 110, 24};
    // The size has to fit one byte. kPlay has 21 bytes, so the file starts at offset 23.
    Bytes out = {choice, static_cast<uint8_t>(kPlay.size())};
    out.insert(out.end(), kPlay.begin(), kPlay.end());
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

Bytes Level(int32_t pointCount = 10)
{
    Vela::CLevelData level;
    level.mHeaderA = 7;
    // The variants differ in mirroring, flags and small offsets. Indexing with 15 - k allows at
    // most 16 variants.
    for (int32_t k = 0; k < Vela::CLevelData::kVariantCount; ++k)
    {
        Vela::CLevelVariant& v = level.mVariants[k];
        v.mTargetScore = 1000;
        v.mPathCount = 2;
        v.mGunQueueLength = 4;
        v.mChainLength = 12;
        v.mBonusInterval = 900;
        v.mMirrorMode = k % 4;
        v.mColorFlags[k] = 1;
        v.mBonusFlags[15 - k] = 1;
        // The record's names are fixed arrays, so a longer text must still fit with its closing
        // zero.
        std::strcpy(v.mLevelNameKey, "name_stage_1_1_1");
        std::strcpy(v.mTipKey, "tip_aim");
        Vela::CDecorItem decor;
        std::strcpy(decor.mName, "dekor1_1");
        decor.mX = 100 + k;
        decor.mY = 200;
        decor.mBack = 1;
        v.mDecor.push_back(decor);
        v.mDeflectors.push_back({1.5f, -2.5f, 300, 310, 0, 0.75f});
        v.mCoinPoints.push_back({400, 410 + k});
    }
    level.mPaths.push_back(LevelPath(100, 100, pointCount));
    // The second path is shorter, rounded down: 6 points for 10, 84 for 140.
    level.mPaths.push_back(LevelPath(200, 300, pointCount * 3 / 5));
    level.mBestResult = 4321;
    return Vela::CLevelData::Serialize(level);
}

void GameSeeds()
{
    using namespace Vela;
    CProfileList profiles;
    profiles.Create("first");
    profiles.Create("second");
    profiles.GetCurrent()->mScore[1] = 5000;
    profiles.GetCurrent()->mCurrentStage[0] = 3;
    profiles.GetCurrent()->mRunUnderWay[2] = 1;
    std::strcpy(profiles.GetCurrent()->mSavedGame[2], "saved");
    // Selected only after the values above are set, so the choice does not affect which profile
    // received them.
    profiles.Select("first");
    Put("profile_list", "two-profiles.dat", profiles.Encode());
    CProfileList none;
    Put("profile_list", "no-profiles.dat", none.Encode());

    CHighScoreTable table(&profiles);
    for (int32_t mode = 0; mode < CHighScoreTable::kModes; ++mode)
    {
        // The lists differ in length: mode 0 gets 1 entry, mode 1 gets 6, each further mode five
        // more. Scores fall by 10 per place, so the entries are already in order.
        for (int32_t place = 0; place <= mode * 5; ++place)
        {
            CHighScoreEntry entry;
            std::snprintf(entry.mName, sizeof(entry.mName), "p%d", place);
            entry.mScore = 1000 - place * 10;
            table.mLists[mode].push_back(entry);
        }
    }
    Put("high_score", "three-lists.dat", table.Encode());

    CEngineHeader header;
    header.mWidth = 800;
    header.mHeight = 600;
    std::strcpy(header.mProductName, "Birds");
    std::strcpy(header.mProductVersion, "1.0");
    std::strcpy(header.mRegistryPrefix, "Software\\Birds\\");
    std::strcpy(header.mTextTableName, "texts");
    // The leading byte goes with the kind of file: 0 for the descriptor, 1 for the text table, 2
    // for the image list.
    Put("engine_resource", "descriptor.bin",
        After(0, Saved([&](const char* path) { CEngineResource::SaveDescriptor(path, header); })));
    std::vector<CTextTableEntry> texts(3);
    texts[0].Set("title", "Birds");
    texts[1].Set("tip_aim", "Aim with the mouse, fire with the button.");
    texts[2].Set("title", "a second text of the same key");
    Put("engine_resource", "text-table.bin",
        After(1, Saved([&](const char* path) { CEngineResource::SaveTextTable(path, texts); })));
    std::vector<CImageListEntry> images(2);
    std::strcpy(images[0].mName, "background");
    std::strcpy(images[0].mImageFile, "images/back.jpg");
    images[0].mWidth = 800;
    images[0].mHeight = 600;
    std::strcpy(images[1].mName, "spinner");
    std::strcpy(images[1].mImageFile, "images/spin.png");
    // The second entry is an animation, while the first keeps its default mode and frame values.
    images[1].mMode = CImageListEntry::kPingPong;
    images[1].mFrameCount = 8;
    images[1].mFrameDelay = 3;
    // Kept in a variable because its magic and its whole content are used again below.
    Bytes list = Saved([&](const char* path) { CEngineResource::SaveImageList(path, images); });
    Put("engine_resource", "image-list.bin", After(2, list));
    // Records of mode 0 and no frames, then a partial record: two records.
    Bytes zeroRecords(list.begin(), list.begin() + CDataFile::kMagicSize);
    // The saved magic stays in front, and resize fills the rest with zeros.
    zeroRecords.resize(zeroRecords.size() + 2 * CImageListEntry::kSize + 50, 0);
    Put("engine_resource", "zero-records.bin", After(2, zeroRecords));

    Put("data_file", "with-magic.bin", After(0xFF, list));
    Put("data_file", "without-magic.bin", After(0xFE, profiles.Encode()));

    const Bytes level = Level();
    Put("level_data", "variant-0.bin", Played(0, level));
    Put("level_data", "variant-3-with-markers.bin", Played(0x83, level));
    // Paths long enough for the chains to roll a while: arcade and action.
    const Bytes longer = Level(140);
    Put("level_data", "arcade-variant-0.bin", Played(5, longer));
    Put("level_data", "action-variant-1.bin", Played(11, longer));
}

} // namespace

// Demo files: a stream with a record of every kind, and a version 1 file.
void DemoSeeds()
{
    using namespace Vela;
    Buffer stream;
    // Writes a record's head: 4 bits of delay, one bit for the short form, then 1 or 5 bits of
    // command. Delays therefore end at 15. Nothing is aligned to bytes, so a payload of the wrong
    // width would shift all that follows.
    auto record = [&stream](int32_t delta, bool isShort, int32_t command)
    {
        stream.WriteBits(delta, 4);
        stream.WriteBits(isShort ? 1 : 0, 1);
        stream.WriteBits(command, isShort ? 1 : 5);
    };
    record(0, false, DemoLongCommand::RegistryRead);
    stream.WriteBits(1, 1);
    stream.WriteLong(4);
    stream.WriteLong(4);
    stream.WriteLong(40);
    record(0, false, DemoLongCommand::RegistryWrite);
    stream.WriteBits(1, 1);
    record(0, false, DemoLongCommand::DisplayMode);
    stream.WriteBoolean(true);
    stream.WriteBits(60, 8);
    record(1, false, DemoLongCommand::LoadingCompleted);
    record(2, false, DemoLongCommand::MouseTo);
    // Absolute positions take 12 bits, signed, so they may be negative; the short move below has 6
    // bits for each step, from -32 to 31.
    stream.WriteBits(-5, 12);
    stream.WriteBits(300, 12);
    record(0, true, DemoShortCommand::MouseMove);
    stream.WriteBits(3, 6);
    stream.WriteBits(-4, 6);
    record(0, true, DemoShortCommand::MouseButton);
    stream.WriteBits(1, 1);
    stream.WriteBits(-1, 3);
    // These four carry the same payload, one value of 8 bits.
    for (int32_t command : {DemoLongCommand::KeyDown, DemoLongCommand::KeyUp, DemoLongCommand::Char,
                            DemoLongCommand::MouseWheel})
    {
        record(1, false, command);
        stream.WriteBits('a', 8);
    }
    record(0, false, DemoLongCommand::Activate);
    stream.WriteBits(0, 1);
    record(0, false, DemoLongCommand::Minimize);
    stream.WriteBoolean(false);
    record(0, false, DemoLongCommand::MouseEnter);
    record(0, false, DemoLongCommand::MouseLeave);
    record(3, false, DemoLongCommand::FileRead);
    stream.WriteBits(1, 1);
    // The length has to equal the number of bytes written after it.
    stream.WriteLong(3);
    stream.WriteBytes("abc", 3);
    record(0, false, DemoLongCommand::DataBlock);
    stream.WriteLong(1);
    stream.WriteByte(1);
    record(0, false, DemoLongCommand::HttpResult);
    stream.WriteLong(0);
    stream.WriteBits(0, 8);
    stream.WriteString("done");
    // Only passes time, with the largest delay a record can hold.
    record(15, false, DemoLongCommand::Filler);
    record(0, false, DemoLongCommand::Close);

    DemoFile demo;
    demo.mSeed = 4357;
    demo.mProductVersion = "1.0";
    demo.mMarkers.push_back(DemoMarker{"Start", 3});
    // The delays above add up to 25 updates, so the last record falls before the end at 30.
    demo.mFinalUpdate = 30;
    demo.mStream = stream;
    Put("demo_reader", "every-record.dmo", demo.Serialize());

    Bytes version1 = {0x78, 0xEF, 0xBE, 0x42, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 30, 0, 0, 0};
    version1.push_back(0xC0); // a filler of 12 updates ahead, cut to its last byte
    Put("demo_reader", "version-1.dmo", version1);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s tests/fuzz\n", argv[0]);
        return 2;
    }
    // Seeds go to <folder>/seeds/<target>, findings to <folder>/findings/<target>.
    gRoot = argv[1];
    ImageSeeds();
    TextSeeds();
    BinarySeeds();
    DemoSeeds();
    // Reached from the given folder through "..", so the argument has to be the tests/fuzz folder
    // itself, or the Ogg fixtures are not found.
    SoundSeeds(gRoot / ".." / "framework" / "sound" / "data");
    GameSeeds();
    return 0;
}
