// atlaspack: packs rasterised UI sprites into one atlas image and a JSON index.
#include "atlas.hpp"
#include "rasterise.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace atlaspack;

namespace {

constexpr const char* kUsage =
    "usage: atlaspack --out-image ATLAS.png --out-index ATLAS.json [--sidecar sprites.yaml]\n"
    "                 [--svg-dir DIR] [--padding N] [--max-size N] [--scale S] SPRITE.png...\n"
    "Sprite names are the file names without '.png'. With --svg-dir, DIR/NAME.svg gives the\n"
    "size the sidecar's borders are measured in.\n"
    "   or: atlaspack --rasterise RSVG_CONVERT --png-dir DIR [--sidecar sprites.yaml] SPRITE.svg...\n"
    "writes DIR/NAME.png for each SVG at the scale or size the sidecar gives it.\n";

// One struct serves both modes. A non-empty rsvg_convert selects rasterising, where main reads
// just the sidecar, the inputs and png_dir; otherwise the output paths, svg_dir and options drive
// the packing.
struct Args {
    fs::path out_image, out_index, sidecar, svg_dir, rsvg_convert, png_dir;
    AtlasOptions options;
    std::vector<fs::path> inputs;
};

template <class T>
T parse_number(const std::string& flag, const std::string& text) {
    // from_chars takes no leading space or plus sign and stops at the first character it can't
    // use. Comparing p with the end of the text therefore refuses "12px", which would otherwise
    // read as 12. Empty and out-of-range text is reported through ec.
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) throw std::runtime_error(flag + " expects a number, got '" + text + "'");
    return v;
}

Args parse_args(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current flag and moves i onto it, so the loop's own ++i
        // then steps past the value. With "--padding 4 a.png", i goes from the flag to "4", and
        // the next round sees "a.png". The value is taken as it is, even if it starts with "--".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--out-image") a.out_image = value();
        else if (arg == "--out-index")
            a.out_index = value();
        else if (arg == "--sidecar")
            a.sidecar = value();
        else if (arg == "--svg-dir")
            a.svg_dir = value();
        else if (arg == "--rasterise")
            a.rsvg_convert = value();
        else if (arg == "--png-dir")
            a.png_dir = value();
        else if (arg == "--padding")
            a.options.padding = parse_number<int>(arg, value());
        else if (arg == "--max-size")
            a.options.max_side = parse_number<int>(arg, value());
        else if (arg == "--scale")
            a.options.scale = parse_number<double>(arg, value());
        else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg.starts_with("--"))
            throw std::runtime_error("unknown option " + arg);
        else
            a.inputs.emplace_back(arg);
    }
    if (a.inputs.empty()) throw std::runtime_error("no sprites given");
    // Rasterising returns before the checks below, so it needs no output paths, and the packing
    // options are not range-checked in that mode.
    if (!a.rsvg_convert.empty()) {
        if (a.png_dir.empty()) throw std::runtime_error("--rasterise needs --png-dir");
        return a;
    }
    if (a.out_image.empty() || a.out_index.empty()) throw std::runtime_error("--out-image and --out-index are required");
    if (a.options.padding < 0 || a.options.padding > 64) throw std::runtime_error("--padding must be 0..64");
    // n & (n - 1) clears the lowest set bit, so the result is zero just for powers of two: 2048 &
    // 2047 is 0, but 96 & 95 is 64. The lower bound is tested first and rules out zero and
    // negative values. 64 is also the first side that pack tries.
    if (a.options.max_side < 64 || (a.options.max_side & (a.options.max_side - 1)) != 0)
        throw std::runtime_error("--max-size must be a power of two of at least 64");
    // Written as a negated comparison so that NaN, which from_chars can parse, is refused too;
    // "scale <= 0" would let it through.
    if (!(a.options.scale > 0)) throw std::runtime_error("--scale must be positive");
    return a;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // A failure below that throws a std::exception ends as one line on stderr and exit status
        // 1.
        Args args = parse_args(argc, argv);
        Sidecar sidecar = args.sidecar.empty() ? Sidecar{} : load_sidecar(args.sidecar.string());
        if (!args.rsvg_convert.empty()) {
            rasterise(args.rsvg_convert, sidecar, args.sidecar, args.inputs, args.png_dir);
            return 0;
        }

        std::vector<Sprite> sprites;
        for (const auto& in : args.inputs) {
            Sprite s;
            s.name = in.filename().string();
            if (in.extension() != ".png") throw std::runtime_error(in.string() + " is not a .png");
            // The extension was just compared with ".png", case included, so the name has at least
            // four characters to drop: "dot.png" becomes "dot". A file called just ".png" has no
            // extension and was refused above.
            s.name.resize(s.name.size() - 4);
            s.image = load_png(in);
            // Once --svg-dir is given, each sprite needs a readable SVG of the same name with a
            // usable size; a missing one stops the run.
            if (!args.svg_dir.empty()) {
                fs::path svg = args.svg_dir / (s.name + ".svg");
                s.svg_size = svg_document_size(read_text(svg));
                if (!s.svg_size) throw std::runtime_error(svg.string() + ": no viewBox or width/height on <svg>");
            }
            sprites.push_back(std::move(s));
        }

        // The sprites are moved from here, so the code below reads atlas.sprites instead.
        Atlas atlas = build_atlas(std::move(sprites), sidecar, args.options);
        save_png(args.out_image, atlas.image);
        {
            std::ofstream out(args.out_index, std::ios::binary);
            out << index_json(atlas, args.out_image.filename().string());
            // This one test covers a failed open as well as a failed write, because the stream
            // keeps its error state through both. The image is already on disk by then and stays
            // there if the index fails.
            if (!out.flush()) throw std::runtime_error("cannot write " + args.out_index.string());
        }

        long long used = 0;
        // Widened before multiplying so the sum can't overflow int. A single 64x32 rect in a
        // 128x64 image gives 2048 of 8192 pixels, printed as 25%.
        for (const auto& s : atlas.sprites) used += static_cast<long long>(s.rect.w) * s.rect.h;
        std::printf("atlaspack: %zu sprites -> %dx%d %s (%.0f%% covered)\n", atlas.sprites.size(), atlas.image.width,
                    atlas.image.height, args.out_image.filename().string().c_str(),
                    100.0 * static_cast<double>(used) / (static_cast<double>(atlas.image.width) * atlas.image.height));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlaspack: %s\n", e.what());
        return 1;
    }
}
