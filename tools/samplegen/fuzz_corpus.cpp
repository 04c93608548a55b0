#include "fuzz_corpus.h"

#include <string>
#include <utility>
#include <vector>

#include "display_writer.h"
#include "sample_report.h"
#include "sim_writer.h"
#include "stat_writer.h"

namespace ornexa::samplegen {

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>; // file name, contents

constexpr std::size_t PieceBytes = std::size_t{100} * 1024; // under the fuzzers' -max_len

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t to, const std::string& end) {
    std::string text;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) {
        text += lines[i] + end;
    }
    return text;
}

// `line` with `image` written over the columns of `column`.
std::string WithField(std::string line, const ColumnDef& column, const std::string& image) {
    PlaceField(line, column, image + std::string(static_cast<std::size_t>(column.Length) - image.size(), ' '));
    return line;
}

Seeds StatisticsSeeds() {
    const std::string sample = StatisticsText(BuildSampleReport());
    StatFileOptions deu;
    deu.country = "DEU";
    const std::vector<std::string> lines = Lines(sample);
    const std::string head = Join(lines, 0, 2, "\r\n"); // environment and header lines
    Seeds seeds{{"sample-usa.sta", sample},
                {"sample-deu.sta", StatisticsText(BuildSampleReport(), deu)},
                {"sample-other-seed.sta", StatisticsText(BuildSampleReport(7))},
                {"sample-lf.sta", Join(lines, 0, lines.size(), "\n")},
                {"sample-cr.sta", Join(lines, 0, lines.size(), "\r")},
                {"cut-short.sta", Join(lines, 0, 150, "\r\n")},
                {"cut-mid-line.sta", Join(lines, 0, 150, "\r\n") + lines[150].substr(0, 40)},
                {"empty.sta", ""},
                {"no-environment-line.sta", Join(lines, 1, lines.size(), "\r\n")},
                {"header-only.sta", head},
                {"environment-only.sta", lines[0] + "\r\n"}};

    std::size_t firstPool = 2;
    while (lines[firstPool].rfind("BPS", 0) != 0) {
        ++firstPool;
    }
    const std::string& pool = lines[firstPool];
    const std::string& object = lines[firstPool + 1];
    seeds.emplace_back("object-before-pool.sta", head + object + "\r\n" + pool + "\r\n");
    seeds.emplace_back("blank-pool-number.sta", head + WithField(pool, PoolColumns()[3], "") + "\r\n");
    seeds.emplace_back("text-in-object-counter.sta",
                       head + pool + "\r\n" + WithField(object, ObjectColumns()[15], "12x") + "\r\n");
    seeds.emplace_back("header-count-overflow.sta",
                       lines[0] + "\r\n" + WithField(lines[1], HeaderColumns()[8], "40000") + "\r\n" + pool + "\r\n");
    std::string tooManyPools = head;
    for (int p = 0; p <= Report::MaxPools; ++p) {
        tooManyPools += pool + "\r\n";
    }
    seeds.emplace_back("too-many-pools.sta", tooManyPools);

    // The largest report in pieces, each behind the environment and header lines.
    StatFileOptions plain;
    plain.decorate = false;
    const std::vector<std::string> largest = Lines(StatisticsText(BuildLargestReport(), plain));
    const std::string largestHead = Join(largest, 0, 2, "\r\n");
    // Whole pools to a piece, so that each reads as a report of its own.
    std::size_t from = 2;
    for (int piece = 1; from < largest.size(); ++piece) {
        std::string text = largestHead + largest[from++] + "\r\n";
        while (from < largest.size() && (largest[from].rfind("BPS", 0) != 0 || text.size() < PieceBytes / 2) &&
               text.size() + largest[from].size() < PieceBytes) {
            text += largest[from++] + "\r\n";
        }
        while (from < largest.size() && largest[from].rfind("BPS", 0) != 0) {
            ++from; // the rest of a pool too large for one piece
        }
        seeds.emplace_back("largest-piece-" + std::to_string(piece) + ".sta", text);
    }
    return seeds;
}

Seeds SimulationSeeds() {
    const SimSample sample = BuildSampleSimulation();
    const auto text = [&](const SimulationData& sim, const std::vector<int>& objects) {
        return SimulationText(sample.report, sim, sample.pool, objects);
    };
    Seeds seeds{{"sample.sim", text(sample.sim, sample.objects)}, {"no-objects.sim", text(sample.sim, {})}};
    const std::vector<std::string> lines = Lines(seeds[0].second);
    seeds.emplace_back("no-environment-line.sim", Join(lines, 1, lines.size(), "\r\n"));
    std::size_t parameters = 0;
    while (lines[parameters].rfind("*BPP", 0) != 0) {
        ++parameters;
    }
    seeds.emplace_back("no-parameters.sim", Join(lines, 0, parameters, "\r\n"));
    seeds.emplace_back("no-pool-line.sim", Join(lines, 0, parameters + 1, "\r\n"));

    SimulationData changed = sample.sim;
    changed.Sim.SimSizeCount = 1;
    seeds.emplace_back("too-few-sizes.sim", text(changed, sample.objects));
    changed = sample.sim;
    changed.Sim.SimSizeCount = 9;
    seeds.emplace_back("too-many-sizes.sim", text(changed, sample.objects));
    changed = sample.sim;
    changed.Sim.SimPoolName = "BP99";
    seeds.emplace_back("unknown-pool.sim", text(changed, sample.objects));
    changed = sample.sim;
    for (int k = 1; k <= changed.SizeCount(); ++k) {
        changed.Sim.SimVPSize(k) += 1;
    }
    seeds.emplace_back("no-own-size.sim", text(changed, sample.objects));

    std::vector<std::string> objects(lines.begin() + static_cast<std::ptrdiff_t>(parameters) + 2, lines.end());
    const std::string before = Join(lines, 0, parameters + 2, "\r\n");
    seeds.emplace_back("unknown-object.sim", before + "BPS                  NOSUCHDB.TS999" +
                                                 objects[0].substr(std::min<std::size_t>(35, objects[0].size())) +
                                                 "\r\n");
    std::string badField = objects[0];
    badField[badField.find_first_of("0123456789", 40)] = 'x';
    seeds.emplace_back("bad-object-field.sim", before + badField + "\r\n");
    seeds.emplace_back("include-object.sim", Join(lines, 0, 2, "\r\n") + "BPO                 I" +
                                                 std::string(sample.report.Objects(1).ObjName.Trimmed()) + "\r\n" +
                                                 Join(lines, 2, lines.size(), "\r\n"));
    return seeds;
}

Seeds ThresholdSeeds() {
    Seeds seeds;
    int n = 0;
    for (const char* text : {"25", "25.5,Random usage", "1e3", "-4", "", "abc", "1d2", " 2 5\t,", "1e999", "+.5e-1",
                             "12,34,56\r\n", "\xff\xfe"}) {
        seeds.emplace_back("threshold-" + std::to_string(++n) + ".acc", text);
    }
    return seeds;
}

// Site files of rating bounds: the defaults, pool sections with switched-off bounds and number forms,
// and lines with faults.
Seeds RatingsSeeds() {
    return {{"defaults.toml", "# rating bounds\n[default]\nsystem_residency.warning = 90\n"
                              "system_residency.exception = 60\nsequential_residency.exception = 10\n"
                              "random_hit_ratio.warning = 80\nrandom_hit_ratio.exception = 50\n"
                              "sync_read_rate.warning = 1000\nsync_read_rate.exception = 3000\n"},
            {"pools.toml", "[default]\r\nsystem_residency.exception = \"none\"\r\n\r\n[[pool]]\r\n"
                           "match = \"BP8K*\"\r\nsync_read_rate.warning = 2_000\r\n"
                           "random_hit_ratio.exception = 4.5e1 # a comment\r\n[[pool]]\r\nmatch = \"BP?\"\r\n"
                           "dmth_hits.exception = 0\r\n"},
            {"faults.toml", "[default]\nsystem_residency.warning = soon\n[[pool]]\nsync_read_rate.warning = 2000\n"
                            "[nowhere\nno_such_rating.warning = 1\nsystem_residency.warning = 50\n"}};
}

// History locations: paths, URIs and keyword strings with passwords where libpq reads them, and a
// user part that runs on over what reads as a query.
Seeds LocationSeeds() {
    return {{"uri", "postgresql://me:secret@db1:5432/history?sslmode=require"},
            {"keywords", "host=db1 user=me password=secret dbname=history"},
            {"quoted", "host=db1 password='se cr\\'et' dbname=h"},
            {"query", "postgres://db1/history?user=me&password=s%65cret"},
            {"sqlite-uri", "file:history.db?mode=memory"},
            {"overlapping-parts", "postgresql://u?password=qq:pw@db1/h&password=x"}};
}

// Edits of a stored report's rows, as stored_rows_fuzz reads its input: table, row, action, column,
// value kind, value.
Seeds RowsSeeds() {
    return {{"text-in-pool", std::string("\x01\x00\x03\x05\x05"
                                         "abcde",
                                         10)},
            {"huge-elapsed", std::string("\x00\x07\x01\xff\xff\xff\xff\xff\xff\xff\x7f", 11)}};
}

// Db2's display output in each form, with a simulated pool, group buffer pools and a cumulative
// series with a restart, small enough to run many times a second.
Seeds DisplaySeeds() {
    DisplaySampleOptions small;
    small.pools = 2;
    small.dataSetsPerPool = 1;
    small.simulate = true;
    small.groupPools = true;
    DisplaySampleOptions batch = small;
    batch.form = DisplayForm::Batch;
    batch.series = 3;
    batch.cumulative = true;
    batch.restartAfter = 2;
    batch.simulate = false;
    batch.groupPools = false;
    DisplaySampleOptions screen = small;
    screen.form = DisplayForm::Screen;
    screen.subsystems = {"DB2A", "DB2B"};
    return {{"syslog.txt", WriteDisplaySample(small)},
            {"batch-cumulative.txt", WriteDisplaySample(batch)},
            {"screen-two-subsystems.txt", WriteDisplaySample(screen)}};
}

void WriteSeeds(const std::filesystem::path& folder, const Seeds& seeds) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : seeds) {
        WriteTextFile(folder / name, text);
    }
}

} // namespace

void WriteFuzzCorpus(const std::filesystem::path& folder) {
    WriteSeeds(folder / "statistics", StatisticsSeeds());
    WriteSeeds(folder / "simulation", SimulationSeeds());
    WriteSeeds(folder / "threshold", ThresholdSeeds());
    WriteSeeds(folder / "location", LocationSeeds());
    WriteSeeds(folder / "display", DisplaySeeds());
    WriteSeeds(folder / "rows", RowsSeeds());
    WriteSeeds(folder / "ratings", RatingsSeeds());
}

} // namespace ornexa::samplegen
