/*
 * Turns waypoint graphs into JSON text and back. Load() checks the size on disk, reads the file
 * and hands the text to Parse(), which lets ReadContents() check the JSON shape entry by entry and
 * then ask WaypointGraph::Problem() about the numbers. Errors travel as text, an empty string
 * meaning success, and contents are handed out only when there is no error. Save() goes the other
 * way, writing the text from Write() to a temporary file that then replaces the target.
 */
#include "game/bots/WaypointGraphFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game {
namespace {

using Json = nlohmann::json;

std::string ListError(const char* key) {
    return fmt::format("\"{}\" must be a list with one entry per waypoint", key);
}

// A JSON number as a 32-bit float; beyond the float range it reads as infinite (and is refused).
float ToFloat(const Json& value) {
    const double wide = value.get<double>();
    // Converting a double outside the float range is undefined, so 1e300 is turned into infinity
    // by hand; Problem() then refuses it as a position or a length.
    if (std::isfinite(wide) && std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
        return wide > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(wide);
}

// False only for a value that is not stored as an integer, such as 2.5 or 2.0. An integer too
// large for int, say 3000000000, gives true and -1, which Problem() reports as out of range when
// it is a link.
bool ReadIndex(const Json& value, int& out) {
    if (!value.is_number_integer())
        return false;
    const auto wide = value.get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        out = -1;
    else
        out = static_cast<int>(wide);
    return true;
}

// Fills `contents` as it goes, so after an error they may be half read and must be dropped, as
// Parse() does. Comparing the number of link and distance lists with the positions is left to
// Problem() at the end.
std::string ReadContents(const Json& doc, WaypointGraphFile::Contents& contents) {
    if (!doc.is_object())
        return "the file must hold a JSON object with \"positions\", \"links\" and \"distances\"";
    // operator[] on a const Json needs the key to exist, so the three lookups below depend on this
    // loop.
    for (const char* key : {"positions", "links", "distances"})
        if (!doc.contains(key) || !doc[key].is_array())
            return ListError(key);
    const Json& positions = doc["positions"];
    const Json& links = doc["links"];
    const Json& distances = doc["distances"];
    if (positions.size() > WaypointGraph::kMaxWaypoints)
        return fmt::format("{} waypoints; at most {} are allowed", positions.size(),
                           WaypointGraph::kMaxWaypoints);
    WaypointGraph& graph = contents.graph;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Json& p = positions[i];
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            return fmt::format("waypoint {}: the position must be [x, y, z]", i);
        graph.positions.emplace_back(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]));
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (!links[i].is_array())
            return fmt::format("waypoint {}: links must be a list of waypoint indices", i);
        if (links[i].size() > WaypointGraph::kMaxLinksPerWaypoint)
            return fmt::format("waypoint {}: {} links; at most {} are allowed", i, links[i].size(),
                               WaypointGraph::kMaxLinksPerWaypoint);
        auto& list = graph.links.emplace_back();
        for (const Json& link : links[i]) {
            int index = 0;
            if (!ReadIndex(link, index))
                return fmt::format("waypoint {}: links must be a list of waypoint indices", i);
            list.push_back(index);
        }
    }
    for (std::size_t i = 0; i < distances.size(); ++i) {
        if (!distances[i].is_array())
            return fmt::format("waypoint {}: distances must be a list of numbers", i);
        if (distances[i].size() > WaypointGraph::kMaxLinksPerWaypoint)
            return fmt::format("waypoint {}: {} distances; at most {} are allowed", i, distances[i].size(),
                               WaypointGraph::kMaxLinksPerWaypoint);
        auto& list = graph.distances.emplace_back();
        for (const Json& length : distances[i]) {
            if (!length.is_number())
                return fmt::format("waypoint {}: distances must be a list of numbers", i);
            list.push_back(ToFloat(length));
        }
    }
    if (doc.contains("arena")) {
        if (!doc["arena"].is_string())
            return "\"arena\" must be a name";
        contents.arena = doc["arena"].get<std::string>();
    }
    if (doc.contains("ids")) {
        const Json& ids = doc["ids"];
        // Ids are optional, but when given there must be one per position: 5 positions with 4 ids
        // fail.
        if (!ids.is_array() || ids.size() != positions.size())
            return ListError("ids");
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int id = 0;
            if (!ReadIndex(ids[i], id))
                return fmt::format("waypoint {}: the id must be a whole number", i);
            contents.ids.push_back(id);
        }
    }
    return graph.Problem();
}

// writeEntry(i) must append entry i to the same `out`. The separator goes before each entry but
// the first, and `last` drops the comma after the list, as JSON allows no trailing one; with no
// entries the list is written as [].
void WriteList(std::string& out, const char* key, std::size_t count, const auto& writeEntry, bool last) {
    out += fmt::format("  \"{}\": [", key);
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        writeEntry(i);
    }
    out += count == 0 ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

} // namespace

WaypointGraphFile::Result WaypointGraphFile::Parse(std::string_view text) {
    Result result;
    if (text.size() > kMaxFileBytes) {
        result.error = fmt::format("the file is larger than {} bytes", kMaxFileBytes);
        return result;
    }
    // The final false turns exceptions off, so malformed text gives a discarded value instead of a
    // throw.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not a JSON document";
        return result;
    }
    Contents contents;
    result.error = ReadContents(doc, contents);
    if (result.error.empty())
        result.contents = std::move(contents);
    return result;
}

WaypointGraphFile::Result WaypointGraphFile::Load(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return {std::nullopt, fmt::format("cannot read {}: {}", path, ec.message())};
    if (size > kMaxFileBytes)
        return {std::nullopt, fmt::format("{}: the file is larger than {} bytes", path, kMaxFileBytes)};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf() does not touch the state of `in`, so this catches a file that did
    // not open. An empty file gets past here and fails in Parse() as no JSON document.
    if (!in && !in.eof())
        return {std::nullopt, fmt::format("cannot read {}", path)};
    return Parse(text.str());
}

std::string WaypointGraphFile::Write(const Contents& contents) {
    const WaypointGraph& graph = contents.graph;
    std::string out = "{\n";
    // dump() adds the quotes and escapes a name needs. An empty arena or id list is left out,
    // which ReadContents() accepts.
    if (!contents.arena.empty())
        out += fmt::format("  \"arena\": {},\n", Json(contents.arena).dump());
    if (!contents.ids.empty())
        out += fmt::format("  \"ids\": [{}],\n", fmt::join(contents.ids, ", "));
    WriteList(
        out, "positions", graph.positions.size(),
        [&](std::size_t i) {
            const glm::vec3 p = graph.positions[i];
            out += fmt::format("[{}, {}, {}]", p.x, p.y, p.z);
        },
        false);
    WriteList(
        out, "links", graph.links.size(),
        [&](std::size_t i) { out += fmt::format("[{}]", fmt::join(graph.links[i], ", ")); }, false);
    WriteList(
        out, "distances", graph.distances.size(),
        [&](std::size_t i) { out += fmt::format("[{}]", fmt::join(graph.distances[i], ", ")); }, true);
    out += "}\n";
    return out;
}

bool WaypointGraphFile::Save(const std::string& path, const Contents& contents, std::string& error) {
    // Written beside the target, so that a failed write leaves the old file as it was.
    const std::string temporary = path + ".tmp";
    {
        // The block closes the stream before the rename, which some platforms refuse for an open
        // file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Write(contents);
        // Pushes buffered text out now, so that the test below sees a write that fails late.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {}", temporary);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = fmt::format("cannot replace {}: {}", path, ec.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace game
