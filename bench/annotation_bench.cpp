// The capture editor's two hot spots: building the mosaic image when it opens, and
// hit-testing the annotation list on every press with the select tool.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "tools/annotations/annotations.h"
#include "tools/annotations/mosaic_image.h"

namespace {

using namespace px::ScreenCapturer;

// A screen copy of the given size: random pixels, as detail defeats nothing here.
std::vector<uint32_t> ScreenCopy(int width, int height) {
  std::mt19937 random(7);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t& pixel : pixels) pixel = random();
  return pixels;
}

// Each opening of the editor makes a new mosaic image of the whole screen.
void BM_BuildMosaicImage(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::vector<uint32_t> screen = ScreenCopy(width, height);
  for (auto _ : state) {
    px::os::PixelImage mosaic;
    BuildMosaicImage(screen.data(), width, height, width, mosaic);
    benchmark::DoNotOptimize(mosaic.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
}
BENCHMARK(BM_BuildMosaicImage)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// 1,000 annotations of every kind over the left part of a 1920 x 1080 screen; strokes
// have 40 points each.
std::vector<std::unique_ptr<AnnotationObject>> AnnotationList() {
  constexpr uint32_t kColour = 0xFFEB2323;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(0, 1400), y(0, 1000), size(20, 300);
  std::vector<std::unique_ptr<AnnotationObject>> list;
  for (int i = 0; i < 1000; ++i) {
    const float left = x(random), top = y(random);
    std::vector<PointF> stroke;
    for (int p = 0; p < 40; ++p) stroke.push_back({left + p * 3.0f, top + (p % 5) * 4.0f});
    switch (i % 7) {
      case 0:
        list.push_back(std::make_unique<RectAnnotation>(kColour, 5, left, top, size(random), size(random)));
        break;
      case 1:
        list.push_back(std::make_unique<EllipseAnnotation>(kColour, 5, left, top, size(random), size(random)));
        break;
      case 2: {
        auto pen = std::make_unique<PenAnnotation>(kColour, 22);
        pen->points = stroke;
        list.push_back(std::move(pen));
        break;
      }
      case 3:
        list.push_back(
            std::make_unique<ArrowAnnotation>(kColour, 5, left, top, left + size(random), top + size(random)));
        break;
      case 4: {
        auto text = std::make_unique<TextAnnotation>(kColour, 36, left, top);
        text->text = u"note";
        list.push_back(std::move(text));
        break;
      }
      case 5: {
        auto highlighter = std::make_unique<HighlighterAnnotation>(kColour, 22);
        highlighter->points = stroke;
        list.push_back(std::move(highlighter));
        break;
      }
      default: {
        auto mosaic = std::make_unique<MosaicAnnotation>(22);
        mosaic->points = stroke;
        list.push_back(std::move(mosaic));
        break;
      }
    }
  }
  return list;
}

// A press that hits nothing tests every annotation, topmost first.
void BM_HitTestFullMiss(benchmark::State& state) {
  const auto list = AnnotationList();
  constexpr int kX = 1900, kY = 1070;
  for (auto _ : state) {
    const AnnotationObject* hit = nullptr;
    for (auto it = list.rbegin(); it != list.rend() && hit == nullptr; ++it) {
      if ((*it)->HitTest(kX, kY)) hit = it->get();
    }
    benchmark::DoNotOptimize(hit);
    if (hit != nullptr) state.SkipWithError("the press was meant to hit nothing");
  }
}
BENCHMARK(BM_HitTestFullMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
