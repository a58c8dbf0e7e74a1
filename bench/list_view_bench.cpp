// The desktop's lists with hundreds of thousands of entries: filling the list and opening
// its view, and scrolling it from the top to the bottom and back, offscreen. The view is
// a model over the control's own entries, so neither grows with a widget per entry.
// Assistive technology's view of the main window right after Begin on large data: the
// lists tell their counts and make a row's interface only when asked.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/demand_data.h"
#include "core/shell_values.h"
#include "platform/qt/offscreen_desktop.h"
#include "platform/services.h"
#include "reports/matrix_viewer.h"
#include "reports/test_run.h"
#include "resources/assets.h"
#include "resources/main_window.h"
#include "resources/matrix_dialog.h"

namespace {

namespace ids = kavrel::resources::mainwin;
namespace matrix = kavrel::resources::matrix;
using kavrel::platform::Window;
using Scroll = kavrel::platform::qt::OffscreenDesktop::Scroll;

// Made by main: the application and the desktop platform.
kavrel::platform::qt::OffscreenDesktop* desktop = nullptr;

std::intptr_t quiet(Window&, unsigned, std::uintptr_t, std::intptr_t) {
    return 0;
}

bool quietDialog(Window&, unsigned, std::uintptr_t, std::intptr_t) {
    return false;
}

// A main window of the desktop platform, shown; its GARP list is the one measured.
struct MainWindow {
    MainWindow()
        : window(
              kavrel::platform::createMainWindow(kavrel::resources::MainWindowTemplate(), quiet)) {
        kavrel::platform::showWindow(*window);
        desktop->settle();
    }
    ~MainWindow() {
        kavrel::platform::destroyWindow(*window);
        desktop->settle();
        kavrel::platform::reapDestroyedWindows();
    }
    Window* window;
};

void fill(Window& window, long entries) {
    kavrel::platform::Control& list = window.item(ids::kGarpList);
    list.resetContent();
    for (long i = 0; i < entries; ++i)
        list.addString(std::to_string(i % 9000 + 1000) + "(P) and " + std::to_string(i % 7000) +
                       "(Q): 142.8940");
}

void BM_FillAndOpenList(benchmark::State& state) {
    MainWindow main;
    for (auto _ : state) {
        fill(*main.window, state.range(0));
        desktop->draw(*main.window, ids::kGarpList);
        desktop->settle();
        benchmark::DoNotOptimize(desktop->shownRows(*main.window, ids::kGarpList));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScrollListThrough(benchmark::State& state) {
    MainWindow main;
    fill(*main.window, state.range(0));
    desktop->settle();
    for (auto _ : state) {
        desktop->scroll(*main.window, ids::kGarpList, Scroll::ToBottom);
        desktop->draw(*main.window, ids::kGarpList);
        desktop->scroll(*main.window, ids::kGarpList, Scroll::ToTop);
        desktop->draw(*main.window, ids::kGarpList);
        desktop->settle();
    }
}

// The expenditure matrix of n observations in the matrix viewer: n lines of n values,
// each measured for the list's sideways extent, then the view drawn.
void BM_MatrixViewOnTheDesktop(benchmark::State& state) {
    MainWindow main;
    kavrel::bench::DemandSpec spec;
    spec.observations = static_cast<int>(state.range(0));
    if (!kavrel::bench::loadDemandData(spec)) {
        state.SkipWithError("the blocks could not be obtained");
        return;
    }
    Window* dialog = kavrel::platform::createModelessDialog(kavrel::resources::MatrixTemplate(),
                                                            main.window, quietDialog);
    for (auto _ : state) {
        dialog->item(matrix::kList).resetContent();
        kavrel::reports::MatrixExpenditures(*dialog);
        desktop->settle();
        desktop->draw(*dialog, matrix::kList);
        desktop->scroll(*dialog, matrix::kList, Scroll::HalfSideways);
        desktop->draw(*dialog, matrix::kList);
    }
    kavrel::platform::destroyWindow(*dialog);
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// Begin on 2,000 random observations (about two million GARP entries), then what a client
// waits for: the event loop's updates of the lists and a walk of the main window's tree
// (in the process: a client's walk over the bus asks the same, one request a node).
void BM_AccessibleTreeAfterBegin(benchmark::State& state) {
    MainWindow main;
    desktop->walkAccessibleTree(*main.window);  // a client reads the window before Begin
    kavrel::core::hwnd = main.window;
    kavrel::bench::DemandSpec spec;
    spec.observations = static_cast<int>(state.range(0));
    spec.random = true;
    if (!kavrel::bench::loadDemandData(spec)) {
        state.SkipWithError("the blocks could not be obtained");
        return;
    }
    long asked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desktop->answeringBoxes([] { kavrel::reports::RunTests(); });  // the chi-square limit's box
        state.ResumeTiming();
        desktop->settle();
        asked = desktop->walkAccessibleTree(*main.window);
    }
    state.counters["entries"] = static_cast<double>(main.window->item(ids::kGarpList).count());
    state.counters["asked"] = static_cast<double>(asked);
    kavrel::core::hwnd = nullptr;
}

}  // namespace

BENCHMARK(BM_AccessibleTreeAfterBegin)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MatrixViewOnTheDesktop)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndOpenList)->Arg(10'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollListThrough)->Arg(10'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    kavrel::platform::qt::OffscreenDesktop offscreen(argc, argv,
                                                     kavrel::resources::programAssets());
    desktop = &offscreen;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
