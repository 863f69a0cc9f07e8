/*
 * Builds one translation table from the files of a resource folder. FolderFiles() lists them, and
 * ReadFile() loads each and passes its text to Merge(), which splits it with SplitRows() and adds
 * the cells to the language dictionaries. All files of a call fill the same table, which reaches
 * the caller's pointer only when it is finished.
 */
#include "game/Scripts/Localization/LocalizationCSVReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationResources.h"

#include <algorithm>
#include <filesystem>

namespace game {

namespace {

constexpr std::string_view kChannel = "LocalizationCSVReader";
constexpr std::size_t kMaxFiles = 256;

// Written out because std::isspace depends on the locale and must not be given the negative char
// values that UTF-8 bytes can have.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// The text files directly in the first root that has the folder, in name order.
std::vector<std::filesystem::path> FolderFiles(const engine::Resources& resources, std::string_view path,
                                               bool& found) {
    found = false;
    std::vector<std::filesystem::path> files;
    if (!engine::Resources::IsValidName(path)) {
        engine::log::Warning(kChannel, "refused resource folder '{}'", path);
        return files;
    }
    for (const auto& root : resources.Roots()) {
        std::error_code ec;
        const auto folder = root / std::string(path);
        if (!std::filesystem::is_directory(folder, ec))
            continue;
        // The root is resolved too, as it may itself lie behind a link; a resolved file compared
        // with an unresolved root would then seem to be outside.
        const auto canonicalRoot = std::filesystem::weakly_canonical(root, ec);
        if (ec)
            continue;
        found = true;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc))
                continue;
            // is_regular_file follows links, so the check runs on the resolved target: a relative
            // path that starts with .. has left the root.
            const auto real = std::filesystem::weakly_canonical(it->path(), fileEc);
            const auto rel = real.lexically_relative(canonicalRoot);
            if (fileEc || rel.empty() || *rel.begin() == "..")
                continue; // a link leading outside the resources
            files.push_back(it->path());
            if (files.size() >= kMaxFiles) {
                engine::log::Warning(kChannel, "'{}' holds more than {} files; the rest are ignored", path,
                                     kMaxFiles);
                break;
            }
        }
        // Directory order is unspecified, and Merge() keeps the first text of a repeated key, so
        // sorting by name settles which file wins.
        std::sort(files.begin(), files.end());
        // Later roots are not looked at: the folder comes whole from one root and is never mixed
        // from several.
        break;
    }
    return files;
}

} // namespace

bool LocalizationCSVReader::Read(std::string_view path, LocalizationTablePtr& table) {
    return ReadFile(path, table);
}

bool LocalizationCSVReader::ReadForce(std::string_view path, LocalizationTablePtr& table) {
    return ReadFile(path, table);
}

bool LocalizationCSVReader::ReadFile(std::string_view path, LocalizationTablePtr& table) {
    // Set before the search, so the caller holds an empty table and not null when the folder is
    // missing.
    table = std::make_shared<const LocalizationTable>();
    bool found = false;
    const auto files = FolderFiles(LocalizationResources::Current(), path, found);
    if (!found)
        return false;
    auto merged = std::make_shared<LocalizationTable>();
    for (const auto& file : files) {
        // A file that cannot be read adds nothing; the others still count and the result stays
        // true.
        const auto text = engine::Resources::ReadFile(file);
        if (text)
            Merge(*text, *merged);
    }
    table = std::move(merged);
    return true;
}

std::vector<std::vector<std::string>> LocalizationCSVReader::SplitRows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;     // inside a quoted span
    bool cellQuoted = false; // the cell held a quoted span (so it is not "blank")
    auto endCell = [&] {
        row.push_back(Trim(cell));
        cell.clear();
        cellQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        const bool empty = row.size() == 1 && row[0].empty() && !cellQuoted;
        if (!empty)
            rows.push_back(std::move(row));
        // The move leaves the row in an unspecified state, so it is cleared before the next line
        // fills it.
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Within quotes a pair is one quote of text. In a cell still blank the first quote
            // opens a span instead, so "" reads as an empty cell. The cell "say ""hi""" opens,
            // turns two pairs into single quotes, closes, and gives say "hi".
            if (i + 1 < text.size() && text[i + 1] == '"' && (quoted || !Trim(cell).empty())) {
                cell.push_back('"'); // a doubled quote stands for one
                ++i;
            } else {
                if (!quoted && Trim(cell).empty())
                    cell.clear(); // blanks before the opening quote
                quoted = !quoted;
                cellQuoted = true;
            }
            continue;
        }
        if (quoted) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue; // CR LF inside a cell is a line break too
            cell.push_back(c);
            continue;
        }
        if (c == ',') {
            endCell();
        } else if (c == '\n') {
            endRow();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // CR LF: the LF ends the line
        } else {
            cell.push_back(c);
        }
    }
    // Picks up a last line without a line break. After a final LF nothing is pending, so no extra
    // row appears.
    if (!cell.empty() || !row.empty() || cellQuoted)
        endRow();
    return rows;
}

void LocalizationCSVReader::Merge(std::string_view text, LocalizationTable& table) {
    const auto rows = SplitRows(text);
    if (rows.empty())
        return;
    const auto& header = rows.front();
    std::vector<LocalizationDictionary*> columns(header.size(), nullptr);
    // Column 0 holds the keys and stays null, as does a column without a language name. The
    // pointers stay valid while further languages are added because std::map does not move its
    // elements.
    for (std::size_t n = 1; n < header.size(); ++n)
        if (!header[n].empty())
            columns[n] = &table[header[n]];
    std::size_t repeated = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        if (cells.empty() || cells[0].empty())
            continue;
        for (std::size_t n = 1; n < columns.size(); ++n) {
            if (columns[n] == nullptr)
                continue;
            static const std::string kEmpty;
            // Under the header Key,English,Russian the row hello,Hello has no cell 2, so Russian
            // gets an empty text. That is an entry like any other: a later text for the same key
            // and language does not replace it.
            const std::string& value = n < cells.size() ? cells[n] : kEmpty;
            if (!columns[n]->emplace(cells[0], value).second)
                ++repeated;
        }
    }
    if (repeated > 0)
        engine::log::Warning(kChannel, "{} repeated keys; the first text of each is kept", repeated);
}

} // namespace game
