/*
 * Renders synthetic photos for the tests and writes them through libvips, and also builds DNG
 * files with libtiff, labelled photo sets, pair scores and PNG and JPEG files with altered size
 * headers. A photo starts as a Scene from two seeded generators, one for the background and one
 * for the shapes. render() then samples that scene at pixel centres inside a cropped, shifted,
 * exposed and noisy frame. writePhoto() and writeDNG() throw unless libvips has already been
 * started. Every libvips failure becomes a runtime_error that carries libvips's own message.
 */
#include "PhotoFixture.hpp"

#include <tiffio.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string_view>

#include "TandorDuplicates/VipsSupport.hpp"

namespace tandor::testing {
namespace {

// Channel levels on the 0–255 scale, kept as doubles so that a gradient or texture may go past
// either end until toByte clamps them.
struct Colour {
    double r = 0, g = 0, b = 0;
};

// One flat or striped ellipse or rectangle, with centre and radii as fractions of the scene's
// width and height.
struct Shape {
    bool ellipse = true;
    double cx = 0, cy = 0, rx = 0, ry = 0;
    Colour colour;
    double stripes = 0;
};

// A gradient between two colours, with a sine texture on top that all three channels share.
struct Scene {
    Colour from, to;
    double gradientAngle = 0;
    double textureFrequency = 0, textureAmplitude = 0, texturePhase = 0;
    // The last shape is the subject, the one that moves between shots.
    std::vector<Shape> shapes;
};

// Lets unique_ptr drop the libvips reference on an image when it goes out of scope.
struct ImageUnref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using ImagePtr = std::unique_ptr<VipsImage, ImageUnref>;

Colour randomColour(std::mt19937_64& random) {
    std::uniform_real_distribution<double> level(10, 245);
    return {level(random), level(random), level(random)};
}

// The background draws from its own generator, so scenes given the same background seed get the
// same gradient and texture and differ only in their shapes. The scene generator gives 3 to 6
// shapes, because 3 + int(unit × 4) with unit in [0, 1) is 3, 4, 5 or 6. Centres fall in [0.1,
// 0.9), radii in [0.06, 0.28), and about 40 % of the shapes get 4 to 24 stripes.
Scene makeScene(std::uint64_t backgroundSeed, std::uint64_t sceneSeed) {
    Scene scene;
    std::mt19937_64 background(backgroundSeed * 0x9E3779B97F4A7C15ULL + 17);
    std::uniform_real_distribution<double> unit(0, 1);
    scene.from = randomColour(background);
    scene.to = randomColour(background);
    scene.gradientAngle = unit(background) * 2 * std::numbers::pi;
    scene.textureFrequency = 2 + unit(background) * 10;
    scene.textureAmplitude = 4 + unit(background) * 14;
    scene.texturePhase = unit(background) * 6;

    std::mt19937_64 random(sceneSeed * 0xC2B2AE3D27D4EB4FULL + 29);
    const int count = 3 + static_cast<int>(unit(random) * 4);
    for (int i = 0; i < count; ++i) {
        Shape shape;
        shape.ellipse = unit(random) < 0.5;
        shape.cx = 0.1 + unit(random) * 0.8;
        shape.cy = 0.1 + unit(random) * 0.8;
        shape.rx = 0.06 + unit(random) * 0.22;
        shape.ry = 0.06 + unit(random) * 0.22;
        shape.colour = randomColour(random);
        shape.stripes = unit(random) < 0.4 ? 4 + unit(random) * 20 : 0;
        scene.shapes.push_back(shape);
    }
    return scene;
}

// The point is scaled by the radii, so the shape becomes the unit circle or unit square. The radii
// are at least 0.06, so the division never meets zero.
bool inside(const Shape& shape, double x, double y) {
    const double dx = (x - shape.cx) / shape.rx;
    const double dy = (y - shape.cy) / shape.ry;
    return shape.ellipse ? dx * dx + dy * dy <= 1 : std::fabs(dx) <= 1 && std::fabs(dy) <= 1;
}

// along projects the point onto the gradient's direction. With angle 0 and x = 1 it is 0.5 + 0.5 ×
// 0.5 = 0.75. Inside a shape the shape's colour replaces the background and its texture entirely,
// and shapes are tested in order, so a later shape covers an earlier one and the last shape, the
// subject, lies on top.
Colour sceneColour(const Scene& scene, double x, double y) {
    const double along = 0.5 + 0.5 * ((x - 0.5) * std::cos(scene.gradientAngle) +
                                      (y - 0.5) * std::sin(scene.gradientAngle));
    const double texture =
        scene.textureAmplitude *
        std::sin(2 * std::numbers::pi * scene.textureFrequency * x + scene.texturePhase) *
        std::sin(2 * std::numbers::pi * scene.textureFrequency * 0.7 * y);
    Colour colour{scene.from.r + (scene.to.r - scene.from.r) * along + texture,
                  scene.from.g + (scene.to.g - scene.from.g) * along + texture,
                  scene.from.b + (scene.to.b - scene.from.b) * along + texture};
    for (const auto& shape : scene.shapes) {
        if (inside(shape, x, y)) {
            const double shade =
                shape.stripes > 0 ? 0.8 + 0.2 * std::sin(2 * std::numbers::pi * shape.stripes * x)
                                  : 1;
            colour = {shape.colour.r * shade, shape.colour.g * shade, shape.colour.b * shade};
        }
    }
    return colour;
}

// A repeatable noise value in [-1, 1] for one pixel.
double pixelNoise(std::uint64_t seed, int x, int y) {
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15U;
    constexpr std::uint64_t mixA = 0xBF58476D1CE4E5B9U;
    constexpr std::uint64_t mixB = 0x94D049BB133111EBU;
    std::uint64_t z =
        seed + static_cast<std::uint64_t>(x) * golden + static_cast<std::uint64_t>(y) * mixA;
    z = (z ^ (z >> 30)) * mixA;
    z = (z ^ (z >> 27)) * mixB;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 52) - 1;
}

// Rounds to the nearest level and clamps, so 255.6 becomes 255 and −0.4 becomes 0.
std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Without a family, the background seed comes from the scene, so the scene has a background of its
// own. The subject's shift is a fraction of the frame, so it is scaled by the crop's size. A shift
// of 0.05 in a crop 0.9 wide moves the centre 0.045. Each pixel is sampled at its centre, so with
// left 0, right 1 and a width of 4, column 0 is sampled at x = 0.125. The one noise value for a
// pixel goes on all three channels alike.
std::vector<std::uint8_t> render(const PhotoSpec& spec) {
    auto scene = makeScene(spec.family != 0 ? spec.family : spec.scene + 1000003, spec.scene);
    const auto& v = spec.variation;
    scene.shapes.back().cx += v.subjectDX * (v.right - v.left);
    scene.shapes.back().cy += v.subjectDY * (v.bottom - v.top);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(spec.width) *
                                     static_cast<std::size_t>(spec.height) * 3);
    std::size_t at = 0;
    for (int row = 0; row < spec.height; ++row) {
        const double y = v.top + (v.bottom - v.top) * (row + 0.5) / spec.height;
        for (int column = 0; column < spec.width; ++column) {
            const double x = v.left + (v.right - v.left) * (column + 0.5) / spec.width;
            const auto colour = sceneColour(scene, x, y);
            const double noise = v.noise * pixelNoise(v.noiseSeed, column, row);
            pixels[at++] = toByte(colour.r * v.exposure + noise);
            pixels[at++] = toByte(colour.g * v.exposure + noise);
            pixels[at++] = toByte(colour.b * v.exposure + noise);
        }
    }
    return pixels;
}

// The error buffer is cleared after it is read, so the next failure's message does not carry this
// one's text.
void check(int result, const std::string& what) {
    if (result != 0) {
        const std::string message = what + ": " + vips_error_buffer();
        vips_error_clear();
        throw std::runtime_error(message);
    }
}

// Orientation 6 is stored turned 270°, 8 turned 90°, and every other value except 1 turned 180°.
// The orientation is then set on the image's metadata so that a reader turns the stored pixels
// back upright.
ImagePtr storedTurned(ImagePtr upright, int orientation) {
    if (orientation == 1) {
        return upright;
    }
    // The stored pixels are turned back against the turn the reader will apply.
    const VipsAngle angle = orientation == 6   ? VIPS_ANGLE_D270
                            : orientation == 8 ? VIPS_ANGLE_D90
                                               : VIPS_ANGLE_D180;
    VipsImage* turned = nullptr;
    check(vips_rot(upright.get(), &turned, angle, nullptr), "rot");
    ImagePtr result(turned);
    vips_image_set_int(result.get(), "orientation", orientation);
    return result;
}

// PNG is lossless and takes no quality. HEIC is saved with HEVC compression.
void save(VipsImage* image, const std::string& path, const PhotoSpec& spec) {
    switch (spec.format) {
        case PhotoFormat::jpeg:
            check(vips_jpegsave(image, path.c_str(), "Q", spec.quality, nullptr), "jpegsave");
            return;
        case PhotoFormat::png:
            check(vips_pngsave(image, path.c_str(), nullptr), "pngsave");
            return;
        case PhotoFormat::webp:
            check(vips_webpsave(image, path.c_str(), "Q", spec.quality, nullptr), "webpsave");
            return;
        case PhotoFormat::heic:
            check(vips_heifsave(image, path.c_str(), "Q", spec.quality, "compression",
                                VIPS_FOREIGN_HEIF_COMPRESSION_HEVC, nullptr),
                  "heifsave");
            return;
    }
}

// The draws come in a fixed order from the caller's generator, so changing their order or count
// changes every shot made from a given seed. Each crop margin is up to 5 %, the subject moves up
// to ±5 % on each axis, exposure is 0.9–1.1 and noise is 1–5 levels.
ShotVariation randomVariation(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    ShotVariation v;
    v.left = unit(random) * 0.05;
    v.top = unit(random) * 0.05;
    v.right = 1 - unit(random) * 0.05;
    v.bottom = 1 - unit(random) * 0.05;
    v.subjectDX = (unit(random) - 0.5) * 0.1;
    v.subjectDY = (unit(random) - 0.5) * 0.1;
    v.exposure = 0.9 + unit(random) * 0.2;
    v.noise = 1 + unit(random) * 4;
    v.noiseSeed = random();
    return v;
}

// Puts the most significant byte first, as PNG lengths and CRCs require.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The bitwise CRC-32 that PNG chunks carry, worked one input byte and then eight shifts at a time.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// The length counts only the data, while the CRC covers the type and the data together.
std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc32(typed));
}

}  // namespace

// The pixels are copied into the libvips image, so the local vector may go. A null image becomes
// an exception through check(-1). The interpretation is marked sRGB before saving so the three
// bands are read as colour.
void writePhoto(const std::string& path, const PhotoSpec& spec) {
    if (!vips::started()) {
        throw std::runtime_error("libvips did not start");
    }
    const auto pixels = render(spec);
    ImagePtr upright(vips_image_new_from_memory_copy(pixels.data(), pixels.size(), spec.width,
                                                     spec.height, 3, VIPS_FORMAT_UCHAR));
    if (!upright) {
        check(-1, "new_from_memory");
    }
    upright->Type = VIPS_INTERPRETATION_sRGB;
    auto stored = storedTurned(std::move(upright), spec.orientation);
    if (spec.exifDate) {
        vips_image_set_string(stored.get(), "exif-ifd2-DateTimeOriginal", spec.exifDate->c_str());
    }
    save(stored.get(), path, spec);
}

namespace {

// Writes width × height pixels of `bands` bytes each, row by row, as a JPEG.
void writeJPEG(const std::string& path, int width, int height, int bands, int quality,
               const std::vector<std::uint8_t>& pixels) {
    if (!vips::started()) {
        throw std::runtime_error("libvips did not start");
    }
    ImagePtr image(vips_image_new_from_memory_copy(pixels.data(), pixels.size(), width, height,
                                                   bands, VIPS_FORMAT_UCHAR));
    if (!image) {
        check(-1, "new_from_memory");
    }
    image->Type = bands == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    check(vips_jpegsave(image.get(), path.c_str(), "Q", quality, nullptr), "jpegsave");
}

}  // namespace

// Each level is sampled at the pixel's centre, (column + 0.5) / width, and clamped to a byte.
void writeGreyPhoto(const std::string& path, int width, int height,
                    const std::function<double(double x, double y)>& level) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels.push_back(toByte(level((column + 0.5) / width, (row + 0.5) / height)));
        }
    }
    writeJPEG(path, width, height, 1, 90, pixels);
}

// The three levels of each pixel are pushed in order, so the buffer is row by row with RGB
// interleaved.
void writeColourPhoto(const std::string& path, int width, int height, int quality,
                      const std::function<RGB(double x, double y)>& colour) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            for (const double level : colour((column + 0.5) / width, (row + 0.5) / height)) {
                pixels.push_back(toByte(level));
            }
        }
    }
    writeJPEG(path, width, height, 3, quality, pixels);
}

namespace {

struct TiffClose {
    void operator()(TIFF* file) const { TIFFClose(file); }
};

// The photo's pixels as 8-bit RGB, row by row.
std::vector<std::uint8_t> rgbPixels(VipsImage* photo) {
    // Converting to sRGB gives three colour bands, even when the photo is a grey one. The buffer
    // from write_to_memory is freed with g_free once it has been copied into the vector.
    VipsImage* converted = nullptr;
    check(vips_colourspace(photo, &converted, VIPS_INTERPRETATION_sRGB, nullptr), "colourspace");
    ImagePtr rgb(converted);
    std::size_t size = 0;
    std::unique_ptr<void, decltype(&g_free)> memory(vips_image_write_to_memory(rgb.get(), &size),
                                                    g_free);
    const auto* bytes = static_cast<const std::uint8_t*>(memory.get());
    return {bytes, bytes + size};
}

// A file that libvips cannot open throws with libvips's message and the path.
ImagePtr opened(const std::string& path) {
    ImagePtr photo(vips_image_new_from_file(path.c_str(), nullptr));
    if (!photo) {
        check(-1, "open " + path);
    }
    return photo;
}

// Stripping the metadata keeps only the pixels in the preview. The libvips buffer is copied into
// the string and then freed.
std::string jpegBytes(VipsImage* photo) {
    void* buffer = nullptr;
    std::size_t length = 0;
    check(vips_jpegsave_buffer(photo, &buffer, &length, "Q", 90, "strip", TRUE, nullptr),
          "jpegsave_buffer");
    std::string bytes(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return bytes;
}

// The DNG photometric interpretation of demosaiced sensor data; libtiff has
// no name for it.
constexpr std::uint16_t photometricLinearRaw = 34892;

// The image is one uncompressed strip of 16-bit, three-sample pixels holding all the rows.
void writeLinearImage(TIFF* file, int width, int height, const std::vector<std::uint8_t>& rgb,
                      const std::string& dateTime, bool withPreview) {
    static const std::uint8_t version[] = {1, 4, 0, 0};
    // From XYZ to linear sRGB: the sensor's values are the photo's own
    // colours, so that a raw converter renders them as the photo shows them.
    static const float xyzToLinearRGB[] = {3.2404542f,  -1.5371385f, -0.4985314f,
                                           -0.9692660f, 1.8760108f,  0.0415560f,
                                           0.0556434f,  -0.2040259f, 1.0572252f};
    static const float neutral[] = {1, 1, 1};
    TIFFSetField(file, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, photometricLinearRaw);
    TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(file, TIFFTAG_MAKE, "Tandor");
    TIFFSetField(file, TIFFTAG_MODEL, "Test Camera");
    TIFFSetField(file, TIFFTAG_DATETIME, dateTime.c_str());
    TIFFSetField(file, TIFFTAG_DNGVERSION, version);
    TIFFSetField(file, TIFFTAG_DNGBACKWARDVERSION, version);
    TIFFSetField(file, TIFFTAG_UNIQUECAMERAMODEL, "Tandor Test Camera");
    TIFFSetField(file, TIFFTAG_COLORMATRIX1, 9, xyzToLinearRGB);
    TIFFSetField(file, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    // Declaring one SubIFD makes libtiff write the next directory, the preview, as a child of this
    // one rather than as the next top-level image.
    if (withPreview) {
        static const toff_t placeholder[] = {0};
        TIFFSetField(file, TIFFTAG_SUBIFD, 1, placeholder);
    }
    // Linear light, as a sensor records it: the sRGB levels without their gamma.
    std::vector<std::uint16_t> linear(rgb.size());
    // Each level is raised to the power 2.2 and scaled to 16 bits. Level 128 gives about 0.2195 ×
    // 65535 ≈ 14,386, and 255 gives 65535.
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        linear[i] = static_cast<std::uint16_t>(std::lround(std::pow(rgb[i] / 255.0, 2.2) * 65535));
    }
    if (TIFFWriteEncodedStrip(file, 0, linear.data(),
                              static_cast<tmsize_t>(linear.size() * sizeof(std::uint16_t))) < 0 ||
        !TIFFWriteDirectory(file)) {
        throw std::runtime_error("cannot write the DNG's image");
    }
}

// The JPEG is reopened from its own bytes only to learn its width and height for the tags. A raw
// strip write keeps libtiff from encoding the bytes again.
void writePreview(TIFF* file, VipsImage* photo) {
    const auto jpeg = jpegBytes(photo);
    ImagePtr header(vips_image_new_from_buffer(jpeg.data(), jpeg.size(), "", nullptr));
    if (!header) {
        check(-1, "preview header");
    }
    TIFFSetField(file, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, header->Xsize);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, header->Ysize);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, header->Ysize);
    // The whole JPEG file as the one strip, written as it stands.
    if (TIFFWriteRawStrip(file, 0, const_cast<char*>(jpeg.data()),
                          static_cast<tmsize_t>(jpeg.size())) < 0 ||
        !TIFFWriteDirectory(file)) {
        throw std::runtime_error("cannot write the DNG's preview");
    }
}

}  // namespace

// The main image has to be written first, because its SubIFD tag is what places the preview's
// directory under it. The TIFF is closed, and so finished, when `file` goes out of scope.
void writeDNG(const std::string& path, const std::string& image, const std::string& preview,
              const std::string& dateTime) {
    if (!vips::started()) {
        throw std::runtime_error("libvips did not start");
    }
    const auto photo = opened(image);
    const std::unique_ptr<TIFF, TiffClose> file(TIFFOpen(path.c_str(), "w"));
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }
    writeLinearImage(file.get(), photo->Xsize, photo->Ysize, rgbPixels(photo.get()), dateTime,
                     !preview.empty());
    if (!preview.empty()) {
        writePreview(file.get(), opened(preview).get());
    }
}

// All the random draws come from one generator in a fixed order, so the same options always give
// the same set. With seed 7, family 2 and member 1 the scene id is 7201 and the family id 7002, so
// the two scenes of a family share their background. Widths and heights never go under 16 pixels:
// 480 × 0.8 × 0.95 gives 364. Qualities run from 60 to 94. About 70 % of shots are JPEG, 15 % PNG
// and 15 % WebP. The path carries the scene and the shot, so no two shots share a file.
std::vector<LabelledPhoto> writeLabelledSet(const std::string& folder,
                                            const LabelledSetOptions& options) {
    std::mt19937_64 random(options.seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<LabelledPhoto> photos;
    for (int family = 1; family <= options.families; ++family) {
        for (int member = 0; member < options.scenesPerFamily; ++member) {
            const auto scene =
                options.seed * 1000 + static_cast<std::uint64_t>(family * 100 + member);
            for (int shot = 0; shot < options.shotsPerScene; ++shot) {
                PhotoSpec spec;
                spec.scene = scene;
                spec.family = options.seed * 1000 + static_cast<std::uint64_t>(family);
                spec.variation = randomVariation(random);
                const double scale = 0.6 + unit(random) * 0.4;
                const auto& v = spec.variation;
                spec.width =
                    std::max(16, static_cast<int>(options.width * scale * (v.right - v.left)));
                spec.height =
                    std::max(16, static_cast<int>(options.height * scale * (v.bottom - v.top)));
                spec.quality = 60 + static_cast<int>(unit(random) * 35);
                const double kind = unit(random);
                spec.format = kind < 0.7    ? PhotoFormat::jpeg
                              : kind < 0.85 ? PhotoFormat::png
                                            : PhotoFormat::webp;
                const char* extension = spec.format == PhotoFormat::jpeg  ? ".jpg"
                                        : spec.format == PhotoFormat::png ? ".png"
                                                                          : ".webp";
                LabelledPhoto photo{folder + "/scene" + std::to_string(scene) + "-shot" +
                                        std::to_string(shot) + extension,
                                    scene};
                writePhoto(photo.path, spec);
                photos.push_back(std::move(photo));
            }
        }
    }
    return photos;
}

// Each unordered pair is scored once, with i < j. When a ratio has no pairs in it, it counts as 1.
// Three shots of one scene give three alike pairs, so finding two of them gives a recall of 2 / 3.
PairScore scorePairs(
    const std::vector<LabelledPhoto>& photos, float threshold,
    const std::function<std::optional<float>(std::size_t, std::size_t)>& distance) {
    PairScore score;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        for (std::size_t j = i + 1; j < photos.size(); ++j) {
            const auto measured = distance(i, j);
            const bool predicted = measured && *measured <= threshold;
            const bool alike = photos[i].scene == photos[j].scene;
            score.truePositives += predicted && alike ? 1 : 0;
            score.falsePositives += predicted && !alike ? 1 : 0;
            score.falseNegatives += !predicted && alike ? 1 : 0;
        }
    }
    const auto ratio = [](int part, int whole) {
        return whole == 0 ? 1.0 : static_cast<double>(part) / whole;
    };
    score.precision = ratio(score.truePositives, score.truePositives + score.falsePositives);
    score.recall = ratio(score.truePositives, score.truePositives + score.falseNegatives);
    return score;
}

std::string claimedPNG(std::uint32_t side) {
    const std::string interlacedRGB("\x08\x02\x00\x00\x01", 5);
    const std::string emptyStream("\x78\x9C\x03\x00\x00\x00\x00\x01", 8);
    // The signature comes first, then the IHDR, IDAT and IEND chunks, in the order PNG requires.
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           pngChunk("IHDR", bigEndian(side) + bigEndian(side) + interlacedRGB) +
           pngChunk("IDAT", emptyStream) + pngChunk("IEND", "");
}

// Only the first baseline start-of-frame marker is changed. Counting from that marker, offsets 5
// and 7 hold the frame's height and width, two bytes each with the high byte first, so both are
// set to side and the image data is left as it was.
std::string claimedJPEG(std::string jpeg, std::uint16_t side) {
    const auto frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) {
        throw std::runtime_error("no start of frame");
    }
    for (const std::size_t offset : {std::size_t{5}, std::size_t{7}}) {
        jpeg[frame + offset] = static_cast<char>(side >> 8);
        jpeg[frame + offset + 1] = static_cast<char>(side & 0xFF);
    }
    return jpeg;
}

}  // namespace tandor::testing
