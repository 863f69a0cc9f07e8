// Start-up cost of the interface's fonts and the cost of laying texts out.
#include "engine/text/Font.h"
#include "engine/text/StartupGlyphs.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

using engine::Font;
using engine::FontStyle;

// The sizes the interface draws text at: small labels, body text, buttons, titles.
constexpr int kInterfaceSizes[] = {18, 24, 32, 48};

// The double representation keeps fractions that a whole-millisecond cast would drop: 1,500,000 ns
// gives 1.5.
double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Asks for four sizes in two styles, eight fonts. Font::Get() caches, so this only costs
// rasterising time when the cache is empty, and callers that measure it must see to that.
void BuildInterfaceFonts() {
    for (const int size : kInterfaceSizes)
        for (const FontStyle style : {FontStyle::Regular, FontStyle::Bold})
            benchmark::DoNotOptimize(Font::Get(style, size));
}

// What a fresh process pays, printed once: reading the translation document's characters, then
// rasterising them for every font of the interface.
void PrintStartUp() {
    const auto t0 = std::chrono::steady_clock::now();
    // Timed on its own ahead of the fonts, so the two printed figures stay apart.
    const std::size_t characters = engine::StartupCharacters().size();
    const auto t1 = std::chrono::steady_clock::now();
    BuildInterfaceFonts();
    const auto t2 = std::chrono::steady_clock::now();
    std::printf("start-up: %zu characters from the fixed ranges and the translation document in %.1f ms\n",
                characters, Milliseconds(t1 - t0));
    // The count follows kInterfaceSizes (4 * 2 = 8), but the sizes in the message are written by
    // hand and must be changed along with the array.
    std::printf("start-up: %zu fonts (regular and bold at 18, 24, 32, 48 px) rasterised in %.1f ms "
                "(budget 100 ms)\n",
                std::size(kInterfaceSizes) * 2, Milliseconds(t2 - t1));
    for (const int size : kInterfaceSizes) {
        const auto font = Font::Get(FontStyle::Regular, size);
        if (font)
            std::printf("  %d px: %zu glyphs in a %d x %d atlas, %d rows used\n", size, font->GlyphCount(),
                        font->AtlasSize(), font->AtlasSize(), font->AtlasRowsUsed());
    }
    // Flushed so these lines come out before the benchmark report, even when the output goes to a
    // pipe.
    std::fflush(stdout);
}

void BM_BuildOneFont(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // Called once untimed, so that one-off work on the character set is not charged to the first
    // iteration.
    engine::StartupCharacters();
    for (auto _ : state) {
        // Without this, iterations after the first would time a cache lookup instead of a build.
        Font::ClearCache();
        benchmark::DoNotOptimize(Font::Get(FontStyle::Regular, size));
    }
    state.counters["glyphs"] = static_cast<double>(Font::Get(FontStyle::Regular, size)->GlyphCount());
}
BENCHMARK(BM_BuildOneFont)->Arg(18)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_BuildInterfaceFonts(benchmark::State& state) {
    engine::StartupCharacters();
    for (auto _ : state) {
        // Cleared once per iteration, not per font, so each pass builds the whole set from
        // nothing.
        Font::ClearCache();
        BuildInterfaceFonts();
    }
}
BENCHMARK(BM_BuildInterfaceFonts)->Unit(benchmark::kMillisecond);

void BM_LayoutParagraph(benchmark::State& state) {
    // Mixes Cyrillic, plain and accented Latin, a no-break space, and colour tags by name and by
    // hex value, so one paragraph takes the layout through all of these.
    const std::string text =
        "Убей <color=red>10 врагов</color> за один матч, чтобы получить награду. Kill ten enemies in one "
        "match to earn the <color=#FFD700>gold</color> reward: Élimine dix ennemis en un seul match\u00A0!";
    engine::TextStyle style;
    // One layout before the loop keeps first-use work, such as building a font, out of the timing.
    engine::LayoutText(text, style, {400.0f, 300.0f});
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LayoutText(text, style, {400.0f, 300.0f}));
    // size() counts UTF-8 bytes including the tags, so a Cyrillic letter counts as two.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LayoutParagraph);

} // namespace

int main(int argc, char** argv) {
    // Must come before the benchmarks, which fill and clear the font cache: after them the figures
    // would no longer be those of a fresh process. It also prints whatever the arguments are, as
    // they are read afterwards.
    PrintStartUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
