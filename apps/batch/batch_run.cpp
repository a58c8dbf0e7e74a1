#include "apps/batch/batch_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apps/batch/data_source.h"
#include "apps/batch/panel_report.h"
#include "core/analysis_state.h"
#include "core/pipeline.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "data/table_file.h"
#include "exports/export_run.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "reports/matrix_files.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "tools/statistics.h"

namespace kavrel::batch {

namespace headless = platform::headless;
namespace user = headless::user;
namespace ids = resources::mainwin;

namespace {

// The description typed into the data description dialog, then OK. A refused
// description leaves the dialog open; the script then ends and the dialog is cancelled.
headless::Script describe(const BatchOptions& o) {
    namespace info = resources::info;
    return {user::clickStep(info::kSkip0 + o.skip),
            user::clickStep(o.method == 1 ? info::kMethod1 : info::kMethod2),
            user::typeStep(info::kPriceRows, o.rows),
            user::typeStep(info::kPriceColumns, o.goods),
            user::typeStep(info::kQuantityRows, o.rows),
            user::typeStep(info::kQuantityColumns, o.goods),
            user::clickStep(info::kOk)};
}

// Marks the entry of list `id` that is `name`, and only it.
void markOnly(platform::Window& dialog, int id, const std::string& name) {
    platform::Control& list = dialog.item(id);
    list.selectItemRange(false, 0, list.count());
    for (std::size_t k = 0; k < list.count(); ++k)
        if (list.item(k) == name) {
            list.selectItemRange(true, k, k);
            return;
        }
}

// Lists in list `id` the named columns first, in their order (a name given twice, twice)
// and marked, then the header's other columns. The dialog pairs the marked prices with the
// marked quantities in the order of their lists, which the header's order would fix: so
// they pair, and sum good after good, as the options name them.
void listMarkedFirst(platform::Window& dialog, int id, const std::vector<std::string>& names,
                     const std::vector<std::string>& header) {
    platform::Control& list = dialog.item(id);
    list.resetContent();
    for (const std::string& name : names)
        list.addString(name);
    for (const std::string& column : header)
        if (std::find(names.begin(), names.end(), column) == names.end())
            list.addString(column);
    list.selectItemRange(true, 0, names.size() - 1);
}

// The columns chosen in the column choice of a table, then OK. A choice the file's header
// cannot give (a name not in it, or in it twice) is kept in `refusal`, and the choice
// cancelled.
headless::Script chooseColumns(const data::TableColumns& columns,
                               std::optional<std::string>& refusal) {
    namespace cols = resources::columns;
    return {[&columns, &refusal](platform::Window& dialog) {
                const platform::Control& labels = dialog.item(cols::kLabel);
                std::vector<std::string> header;
                for (std::size_t k = 0; k < labels.count(); ++k)
                    header.emplace_back(labels.item(k));
                if (auto why = data::columnsRefusal(header, columns)) {
                    refusal = why->text;
                    user::escape(dialog);
                    return;
                }
                markOnly(dialog, cols::kLabel, columns.label);
                listMarkedFirst(dialog, cols::kPrices, columns.prices, header);
                listMarkedFirst(dialog, cols::kQuantities, columns.quantities, header);
            },
            user::clickStep(cols::kOk)};
}

class Run {
  public:
    Run(const BatchOptions& options, std::ostream& out, std::ostream& err, bool apart)
        : options_(options), out_(out), err_(err), apart_(apart && &out != &err) {
        platform::install(&ui_);
        ui_.onBox([&err](const headless::ShownBox& box) {
            err << box.caption << ": " << box.text << '\n';
        });
        if (options.out)
            core::setProgramDirectory(*options.out);
        // A table's columns are chosen, as on the desktop, in the format it was given in;
        // any other file is described from the options.
        if (options.format)
            shell::setTableOpen(shell::TableOpen::ChooseColumns, *options.format);
        else
            shell::setTableOpen(shell::TableOpen::Describe);
    }
    ~Run() {
        platform::reapDestroyedWindows();
        core::hwnd = nullptr;
        shell::setTableOpen(shell::TableOpen::Describe);
        core::setProgramDirectory({});
        platform::install(nullptr);
    }

    int operator()() {
        DataSource source(options_.dataFile, std::cin);
        if (!source.path()) {
            err_ << "kavrel-batch: " << source.refusal() << '\n';
            return kExitFailure;
        }
        dataFile_ = source.path()->string();
        main_ = shell::startProgram();
        if (!main_)
            return kExitFailure;
        ui_.pump();
        if (!open())
            return end(kExitFailure);
        for (const std::string& transformation : options_.converts)
            convert(transformation);
        if (!command(ids::kBegin).ok() || ended())
            return end(kExitFailure);
        engine::RunView panel = runOfState(*main_);
        std::optional<JsonWriter> json;
        if (options_.json)
            json.emplace(out_);
        saved_ = save(json ? &*json : nullptr, panel);
        panel.statistics = tools::LoadedStatistics();
        if (options_.measures.any())
            panel.measures = engine::measuresOfState(options_.measures);
        bool matricesWritten = !options_.matrices || writeMatrices();
        bool exported = exportRun(panel.measures);
        bool plotted = options_.plots.empty() ||
                       writeRunPlots(options_.plots, dataName(options_.dataFile), err_);
        if (json)
            printJsonRest(*json, panel);
        else
            printText(out_, panel);
        return end(saved_ && matricesWritten && exported && plotted ? kExitWritten : kExitFailure);
    }

  private:
    // Open, with the description or the column choice answered from the options. The
    // analysis goes on as described; the person is told when the file does not bear the
    // description out (Open's notes). Fields that are not numbers need no line here: the
    // description dialog's own box ("Data Warning") already reaches standard error as one
    // line, as do the boxes of a table that cannot be read.
    bool open() {
        ui_.pickNext(dataFile_);
        if (options_.format)
            ui_.scriptDialog(resources::ColumnsTemplate().name,
                             chooseColumns(options_.columns, columnsRefusal_));
        else
            ui_.scriptDialog(resources::InfoTemplate().name, describe(options_));
        const core::Outcome opened = command(ids::kOpen);
        if (columnsRefusal_)
            err_ << "kavrel-batch: "
                 << (options_.dataFile == "-" ? "standard input" : options_.dataFile) << ": "
                 << *columnsRefusal_ << '\n';
        const bool loaded = opened.ok() && !ended();
        if (loaded)
            for (const std::string& note : opened.notes)
                err_ << "kavrel-batch: warning: " << note << '\n';
        return loaded;
    }

    // The Save command. With JSON, and `out` and `err` apart, the tests' members of the
    // JSON go out on a thread of their own meanwhile: two files side by side, each written
    // as fast as the system takes its pages. Neither changes what the other reads.
    bool save(JsonWriter* json, const engine::RunView& panel) {
        if (!json || !apart_) {
            const bool saved = command(ids::kSave).ok();
            if (json)
                printJsonTests(*json, panel);
            return saved;
        }
        // Save's box goes to `err` without first flushing `out`, which the thread writes
        // (the thread has ended when the tie comes back).
        struct Untied {
            std::ostream& stream;
            std::ostream* tied = stream.tie(nullptr);
            ~Untied() { stream.tie(tied); }
        } untied{err_};
        core::WorkBeside tests;
        tests.start([&] { printJsonTests(*json, panel); });
        const bool saved = command(ids::kSave).ok();
        tests.wait();
        return saved;
    }

    // Each --export, with the measures asked for; false when one failed (it is told).
    bool exportRun(const engine::MeasureValues& measures) {
        bool all = true;
        for (const std::string& file : options_.exports) {
            exports::ExportWatch named;
            named.source = dataName(options_.dataFile);
            const exports::Exported exported = exports::exportRun(
                file, options_.measures.any() ? std::optional(measures) : std::nullopt, named);
            if (!exported.outcome.ok()) {
                err_ << "kavrel-batch: " << exported.outcome.why << '\n';
                all = false;
            }
        }
        return all;
    }

    // The Convert command with the transformation chosen in its dialog.
    void convert(const std::string& transformation) {
        namespace math = resources::math;
        int choice = transformation == "log10" ? math::kLog10
                     : transformation == "ln"  ? math::kLogE
                                               : math::kExponent;
        ui_.scriptDialog(resources::MathTemplate().name,
                         {user::clickStep(choice), user::clickStep(math::kConvert)});
        // Until the first Begin the Convert button is disabled; the command runs all the same,
        // through the one command path.
        command(ids::kConvert);
    }

    // The Matrix command: each matrix view in turn, written with OUTPUT. False when a
    // matrix file could not be written.
    bool writeMatrices() {
        namespace matrix = resources::matrix;
        headless::Script script;
        for (int view : {matrix::kCost, matrix::kGarp, matrix::kGarpE, matrix::kWarp}) {
            script.push_back(user::clickStep(view));
            script.push_back(user::clickStep(matrix::kOutput));
        }
        script.push_back(user::clickStep(matrix::kOk));
        ui_.scriptDialog(resources::MatrixTemplate().name, std::move(script));
        return command(ids::kMatrix).ok();
    }

    // A command of the main window, as its button gives it (whether or not the button is
    // enabled); what it came to.
    core::Outcome command(int id) {
        core::Outcome outcome = shell::RunCommand(*main_, id);
        ui_.pump();
        return outcome;
    }

    bool ended() const { return ui_.quitPosted() || main_->destroyed(); }

    // Closes the program: with the Close button once the results are saved; otherwise with
    // the window menu, so that a save that just failed is not tried again.
    int end(int status) {
        if (!ended()) {
            if (saved_)
                command(ids::kClose);
            else
                main_->send(platform::msg::kClose);
        }
        ui_.pump();
        return status;
    }

    const BatchOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    const bool apart_;  // see runBatch
    headless::HeadlessPlatform ui_;
    platform::Window* main_ = nullptr;
    std::string dataFile_;                       // the path the program opens
    bool saved_ = false;                         // the results file was written
    std::optional<std::string> columnsRefusal_;  // why the table's columns cannot be chosen
};

}  // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err, bool apart) {
    return Run(options, out, err, apart)();
}

}  // namespace kavrel::batch
