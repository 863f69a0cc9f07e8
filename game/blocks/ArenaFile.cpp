/*
 * Turns the text of an arena description into a BlockArena, or into a list of problems with line
 * numbers. Load reads the file, Parse checks its size, and a Parser then goes through it line by
 * line, handing each statement to its own method; legend and layer read on through their following
 * lines up to "end". Finish makes the checks that need the whole file, such as links between
 * waypoints. The size must come before all statements that use the grid, and the legend before the
 * layers. Parsing goes on after an error so that one run reports many, but the arena is handed
 * over only when there are none.
 */
#include "game/blocks/ArenaFile.h"

#include "game/blocks/BlockDataReader.h"
#include "game/blocks/BlockSpace.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>

namespace game {

namespace {

// Limit for every number read by ParseFloat, so it also bounds spawn sizes and respawn times.
constexpr float kMaxCoordinate = 100000.0f;

// Splits at runs of spaces and tabs, so no empty words come out and a blank line gives an empty
// list. The words are views into the line and stay valid only as long as the text behind it.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInt(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole word must be used up: "12x" stops at the x and fails. An empty word, a leading "+"
    // and a number too large for int fail as well.
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& out) {
    // from_chars does not accept a leading "+", so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    // The fixed format takes no exponent: "1e3" stops after the 1 and then fails the test for the
    // end of the word. "inf" and "nan" do parse, which is why isfinite is asked below. A number
    // over the limit has already been written to out when false is returned.
    auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && ptr == end && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// Tells Legend that a statement has begun although no "end" was seen. The keywords are longer than
// one character, so none of them can be a valid legend entry. "end" is left out because Legend
// handles it itself.
bool IsKeyword(std::string_view word) {
    static constexpr std::string_view kKeywords[] = {"arena",     "size",   "legend",   "layer",
                                                     "spawn",     "pickup", "waypoint", "deathzone",
                                                     "waterzone", "camera"};
    for (auto keyword : kKeywords)
        if (word == keyword)
            return true;
    return false;
}

// Holds the state of one parse. It keeps a view of the text and a reference to the block list, so
// both must outlive it, and Run moves the results out, so an instance serves for one run.
class Parser {
public:
    Parser(std::string_view text, const std::vector<BlockData>& blocks) : m_text(text), m_blocks(blocks) {
        // The solid flags have the same index as the block list, which is also the number stored
        // in the grid cells. Definitions past the end of the flag table are left out.
        for (std::size_t i = 0; i < blocks.size() && i < m_arena.solid.size(); ++i)
            m_arena.solid[i] = blocks[i].type == BlockType::SOLID;
    }

    ArenaFile::Result Run();

private:
    struct PendingLinks {
        int line;
        int waypoint;
    };

    bool NextLine(std::string_view& line);
    // Steps back by one line only: after a second call without a NextLine between, the line number
    // would no longer match the position.
    void UnreadLine() {
        m_pos = m_lastLineStart;
        --m_line;
    }
    void Error(int line, std::string message) {
        // Problems beyond the limit are dropped, so a method may go on reporting without checking
        // the count itself.
        if (m_result.errors.size() < ArenaFile::kMaxErrors)
            m_result.errors.push_back({line, std::move(message)});
    }
    void Warning(int line, std::string message) {
        if (m_result.warnings.size() < ArenaFile::kMaxErrors)
            m_result.warnings.push_back({line, std::move(message)});
    }
    bool TooManyErrors() const { return m_result.errors.size() >= ArenaFile::kMaxErrors; }

    // Reads three words starting at index at. On failure it has already reported the error, so
    // callers just return; out may then be partly filled.
    bool Vec3(const std::vector<std::string_view>& words, std::size_t at, glm::vec3& out, const char* what);
    void Statement(const std::vector<std::string_view>& words);
    void Size(const std::vector<std::string_view>& words);
    void Legend();
    void Layer(const std::vector<std::string_view>& words);
    void Spawn(const std::vector<std::string_view>& words);
    void PickUp(const std::vector<std::string_view>& words);
    void Waypoint(const std::vector<std::string_view>& words);
    void Zone(const std::vector<std::string_view>& words, std::vector<BlockArena::Box>& into);
    void Camera(const std::vector<std::string_view>& words);
    void Finish();
    bool InsideArena(glm::vec3 p) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_lastLineStart = 0;
    // Counts from 1 once a line has been read. Problems that concern the file as a whole use 0.
    int m_line = 0;
    const std::vector<BlockData>& m_blocks;
    ArenaFile::Result m_result;
    BlockArena m_arena;
    bool m_hasName = false, m_hasSize = false, m_hasLegend = false, m_hasCamera = false;
    // Legend character to block index. Legend limits the index to 0..255, so it fits the byte.
    std::map<char, std::uint8_t> m_legend;
    // Levels already given, used to refuse a second layer for the same y.
    std::set<int> m_layers;
    std::map<int, int> m_waypointLines; // id -> line
    std::vector<int> m_waypointLine;    // parallel to m_arena.waypoints
    std::vector<int> m_spawnLine;       // parallel to m_arena.spawnAreas
    std::vector<int> m_pickUpLine;      // parallel to m_arena.pickUps
};

bool Parser::NextLine(std::string_view& line) {
    // The position can lie one past the end, because a last line without a newline still advances
    // by one. Text that ends in a newline gives no extra empty line.
    if (m_pos >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos)
        end = m_text.size();
    m_lastLineStart = m_pos;
    line = m_text.substr(m_pos, end - m_pos);
    // Files with Windows line ends would otherwise have one character too many in each layer row.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = end + 1;
    ++m_line;
    return true;
}

bool Parser::Vec3(const std::vector<std::string_view>& words, std::size_t at, glm::vec3& out,
                  const char* what) {
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(k);
        if (i >= words.size() || !ParseFloat(words[i], out[k])) {
            Error(m_line,
                  fmt::format("{}: expected three numbers (at most {} in size)", what, kMaxCoordinate));
            return false;
        }
    }
    return true;
}

bool Parser::InsideArena(glm::vec3 p) const {
    const glm::vec3 size(m_arena.grid.Size());
    // Both ends count as inside: in an arena 10 wide, x = 0 and x = 10 are accepted.
    return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x <= size.x && p.y <= size.y && p.z <= size.z;
}

ArenaFile::Result Parser::Run() {
    std::string_view line;
    while (!TooManyErrors() && NextLine(line)) {
        const auto words = Split(line);
        // Blank lines and comment lines are skipped between statements. A comment must begin its
        // line, since words after a statement are read as part of it.
        if (words.empty() || words[0].starts_with("//"))
            continue;
        Statement(words);
    }
    // Runs even after errors, so that missing parts are reported in the same pass.
    Finish();
    // With one error or more the arena in the result stays unset; warnings do not hold it back.
    if (m_result.errors.empty())
        m_result.arena = std::move(m_arena);
    return std::move(m_result);
}

void Parser::Statement(const std::vector<std::string_view>& words) {
    const std::string_view keyword = words[0];
    const bool needsSize = keyword == "legend" || keyword == "layer" || keyword == "spawn" ||
                           keyword == "pickup" || keyword == "waypoint" || keyword == "deathzone" ||
                           keyword == "waterzone" || keyword == "camera";
    // These statements are checked against the grid's dimensions, so they are refused until a size
    // line has been accepted. A faulty size line therefore leads to an error for each of them.
    if (needsSize && !m_hasSize) {
        Error(m_line, fmt::format("\"{}\" before \"size\"", keyword));
        if (keyword == "legend" || keyword == "layer") {
            std::string_view skip; // skip the block so its lines are not read as statements
            while (NextLine(skip) && Split(skip) != std::vector<std::string_view>{"end"}) {
            }
        }
        return;
    }
    if (keyword == "arena") {
        if (m_hasName)
            Error(m_line, "the arena is named twice");
        else if (words.size() < 2)
            Error(m_line, "arena: expected a name");
        else {
            // The words are joined with single spaces, so "arena  Old   Mill" is named "Old Mill".
            m_hasName = true;
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (i > 1)
                    m_arena.name += ' ';
                m_arena.name.append(words[i]);
            }
        }
    } else if (keyword == "size") {
        Size(words);
    } else if (keyword == "legend") {
        Legend();
    } else if (keyword == "layer") {
        Layer(words);
    } else if (keyword == "spawn") {
        Spawn(words);
    } else if (keyword == "pickup") {
        PickUp(words);
    } else if (keyword == "waypoint") {
        Waypoint(words);
    } else if (keyword == "deathzone") {
        Zone(words, m_arena.deathZones);
    } else if (keyword == "waterzone") {
        Zone(words, m_arena.waterZones);
    } else if (keyword == "camera") {
        Camera(words);
    } else if (keyword == "end") {
        Error(m_line, "\"end\" without a legend or layer to close");
    } else {
        // The word is cut to 40 characters to keep the message short.
        Error(m_line, fmt::format("unknown statement \"{}\"", keyword.substr(0, 40)));
    }
}

void Parser::Size(const std::vector<std::string_view>& words) {
    // Only an accepted size sets the flag, so a correct line after a faulty one still counts.
    if (m_hasSize) {
        Error(m_line, "the size is given twice");
        return;
    }
    glm::ivec3 size;
    if (words.size() != 4 || !ParseInt(words[1], size.x) || !ParseInt(words[2], size.y) ||
        !ParseInt(words[3], size.z)) {
        Error(m_line, "size: expected three whole numbers (x y z)");
        return;
    }
    for (int k = 0; k < 3; ++k)
        if (size[k] < 1 || size[k] > ArenaFile::kMaxSide) {
            Error(m_line, fmt::format("size: {} {} {} is outside 1..{} on some axis", size.x, size.y, size.z,
                                      ArenaFile::kMaxSide));
            return;
        }
    m_arena.grid = BlockGrid(size);
    // A grid that does not report the size asked for has refused it, which can happen even when
    // each side is within its own limit.
    if (m_arena.grid.Size() != size) {
        Error(m_line, "size: too many cells");
        return;
    }
    m_hasSize = true;
}

void Parser::Legend() {
    // The second legend is still read, so its lines are not taken for statements and its own
    // mistakes are reported too.
    if (m_hasLegend)
        Error(m_line, "a second legend");
    m_hasLegend = true;
    // Remembered so that a missing "end" is reported at the line where the legend begins.
    const int start = m_line;
    std::string_view line;
    while (NextLine(line)) {
        const auto words = Split(line);
        if (words.empty() || words[0].starts_with("//"))
            continue;
        if (words.size() == 1 && words[0] == "end")
            return;
        if (IsKeyword(words[0])) {
            // The legend was never closed: report it and read this line again as the statement it is.
            Error(start, fmt::format("legend: no \"end\" before \"{}\" on line {}", words[0], m_line));
            // Comes after the error is reported, because it lowers the line number used in the
            // message.
            UnreadLine();
            return;
        }
        if (words.size() < 2 || words[0].size() != 1) {
            Error(m_line, "legend: expected a single character and a block title");
            continue;
        }
        const char c = words[0][0];
        // Leaves out control characters, the space and bytes above ASCII, so a space in a layer
        // row can never match a legend entry.
        if (c < 33 || c > 126) {
            Error(m_line, "legend: the character must be printable ASCII");
            continue;
        }
        // Titles may contain spaces: "# Dark Stone" maps # to the block titled "Dark Stone". Runs
        // of spaces in the file shrink to one.
        std::string title(words[1]);
        for (std::size_t i = 2; i < words.size(); ++i) {
            title += ' ';
            title.append(words[i]);
        }
        const int index = BlockDataReader::FindIndex(m_blocks, title);
        // Grid cells hold the index as one byte, so a definition past 255 cannot be used and gets
        // the same message as an unknown title.
        if (index < 0 || index > 255) {
            Error(m_line, fmt::format("legend: no block definition titled \"{}\"", title.substr(0, 60)));
            continue;
        }
        // emplace does not overwrite, so the first meaning of a character stands.
        if (!m_legend.emplace(c, static_cast<std::uint8_t>(index)).second)
            Error(m_line, fmt::format("legend: '{}' is already defined", c));
    }
    Error(start, "legend: no \"end\" before the end of the file");
}

void Parser::Layer(const std::vector<std::string_view>& words) {
    const int start = m_line;
    int y = -1;
    // Once false, the rows are still read up to "end" but not stored, so they are not taken for
    // statements and cause no further errors.
    bool ok = true;
    const glm::ivec3 size = m_arena.grid.Size();
    if (words.size() != 2 || !ParseInt(words[1], y) || y < 0 || y >= size.y) {
        Error(m_line, fmt::format("layer: expected a level from 0 to {}", size.y - 1));
        ok = false;
    } else if (!m_layers.insert(y).second) {
        // A level that is never given is not an error; its cells stay as BlockGrid made them.
        Error(m_line, fmt::format("layer {} is given twice", y));
        ok = false;
    }
    if (!m_hasLegend) {
        Error(m_line, "layer before the legend");
        ok = false;
    }
    int z = 0;
    std::string_view line;
    while (NextLine(line)) {
        if (Split(line) == std::vector<std::string_view>{"end"}) {
            if (ok && z != size.z)
                Error(m_line, fmt::format("layer {}: {} rows, expected {}", y, z, size.z));
            return;
        }
        // The first surplus row is reported at once, and later ones are only counted. With 4 rows
        // expected and 6 given, row 5 gets an error and "end" reports the total of 6.
        if (z >= size.z) {
            if (ok && z == size.z)
                Error(m_line, fmt::format("layer {}: more than {} rows", y, size.z));
            ++z;
            continue;
        }
        // Rows are compared as raw text, not as words, so leading and trailing spaces count. Blank
        // lines and lines starting with "//" are rows here as well.
        if (ok && static_cast<int>(line.size()) != size.x) {
            Error(m_line, fmt::format("layer {}: row of {} characters, expected {}", y, line.size(), size.x));
        } else if (ok) {
            // The column gives x and the row gives z, both from 0: the fifth character of the
            // third row under "layer 1" fills cell (4, 1, 2).
            for (int x = 0; x < size.x; ++x) {
                const char c = line[static_cast<std::size_t>(x)];
                auto it = m_legend.find(c);
                if (it == m_legend.end()) {
                    // Characters that would not show in a message are given by number; the cast
                    // through unsigned char keeps that number from being negative.
                    if (c >= 33 && c <= 126)
                        Error(m_line,
                              fmt::format("layer {}: '{}' at column {} is not in the legend", y, c, x + 1));
                    else
                        Error(m_line, fmt::format("layer {}: character {} at column {} is not in the legend",
                                                  y, static_cast<int>(static_cast<unsigned char>(c)), x + 1));
                    // One error per row is enough; the next row is checked again from its start.
                    break;
                }
                m_arena.grid.Set({x, y, z}, it->second);
            }
        }
        ++z;
    }
    Error(start, fmt::format("layer {}: no \"end\" before the end of the file", y));
}

void Parser::Spawn(const std::vector<std::string_view>& words) {
    BlockArena::SpawnArea area;
    // Keyword, team, three coordinates and two sizes, as in "spawn Blue 4 1 6 3 2". A size of 0 is
    // allowed.
    if (words.size() != 7) {
        Error(m_line, "spawn: expected a team, a centre x y z and a size along x and z");
        return;
    }
    if (words[1] == "None")
        area.team = BlockArena::Team::None;
    else if (words[1] == "Blue")
        area.team = BlockArena::Team::Blue;
    else if (words[1] == "Red")
        area.team = BlockArena::Team::Red;
    else {
        Error(m_line, "spawn: the team must be None, Blue or Red");
        return;
    }
    if (!Vec3(words, 2, area.centre, "spawn"))
        return;
    if (!ParseFloat(words[5], area.sizeX) || !ParseFloat(words[6], area.sizeZ) || area.sizeX < 0 ||
        area.sizeZ < 0) {
        Error(m_line, "spawn: the size must be two numbers of 0 or more");
        return;
    }
    // Only the centre is checked; the area around it may reach past the edge.
    if (!InsideArena(area.centre)) {
        Error(m_line, "spawn: the centre lies outside the arena");
        return;
    }
    m_arena.spawnAreas.push_back(area);
    // Pushed together with the area, so that Finish can find the line by the same index.
    m_spawnLine.push_back(m_line);
}

void Parser::PickUp(const std::vector<std::string_view>& words) {
    BlockArena::PickUp pickUp;
    if (words.size() != 5 && words.size() != 6) {
        Error(m_line, "pickup: expected a kind, a position x y z and optionally a respawn time");
        return;
    }
    if (words[1] == "AMMO")
        pickUp.type = BlockArena::PickUpType::AMMO;
    else if (words[1] == "HEALTH")
        pickUp.type = BlockArena::PickUpType::HEALTH;
    else if (words[1] == "ARMOR")
        pickUp.type = BlockArena::PickUpType::ARMOR;
    else {
        Error(m_line, "pickup: the kind must be AMMO, HEALTH or ARMOR");
        return;
    }
    if (!Vec3(words, 2, pickUp.position, "pickup"))
        return;
    // The sixth word is optional; without it the respawn time keeps the default from PickUp.
    if (words.size() == 6 && (!ParseFloat(words[5], pickUp.respawnTime) || pickUp.respawnTime <= 0)) {
        Error(m_line, "pickup: the respawn time must be a number above 0");
        return;
    }
    if (!InsideArena(pickUp.position)) {
        Error(m_line, "pickup: the position lies outside the arena");
        return;
    }
    m_arena.pickUps.push_back(pickUp);
    m_pickUpLine.push_back(m_line);
}

void Parser::Waypoint(const std::vector<std::string_view>& words) {
    BlockArena::Waypoint waypoint;
    if (words.size() < 5 || !ParseInt(words[1], waypoint.id) || waypoint.id < 0) {
        Error(m_line, "waypoint: expected an id (a whole number of 0 or more) and a position x y z");
        return;
    }
    if (!Vec3(words, 2, waypoint.position, "waypoint"))
        return;
    if (!InsideArena(waypoint.position)) {
        Error(m_line, "waypoint: the position lies outside the arena");
        return;
    }
    // Five words make a waypoint without links. "waypoint 3 1 0 2 -> 4 5" links waypoint 3 to 4
    // and 5; the links are stored on 3 only, and nothing is added to 4 or 5.
    if (words.size() > 5) {
        if (words[5] != "->") {
            Error(m_line, "waypoint: links follow \"->\"");
            return;
        }
        for (std::size_t i = 6; i < words.size(); ++i) {
            int link = 0;
            if (!ParseInt(words[i], link) || link < 0) {
                Error(m_line, fmt::format("waypoint {}: \"{}\" is not a waypoint id", waypoint.id,
                                          words[i].substr(0, 20)));
                return;
            }
            if (link == waypoint.id) {
                Error(m_line, fmt::format("waypoint {} links to itself", waypoint.id));
                return;
            }
            // Whether the target exists is checked in Finish, since it may be defined further
            // down.
            waypoint.links.push_back(link);
        }
    }
    // The id is registered only after the other checks. A rejected waypoint therefore counts as
    // missing for the links that lead to it. On a duplicate the map keeps the first line, which
    // the message then shows.
    if (!m_waypointLines.emplace(waypoint.id, m_line).second) {
        Error(m_line, fmt::format("waypoint {} is defined twice (first on line {})", waypoint.id,
                                  m_waypointLines[waypoint.id]));
        return;
    }
    m_arena.waypoints.push_back(std::move(waypoint));
    m_waypointLine.push_back(m_line);
}

// Serves death zones and water zones alike; the caller picks the list and words[0] names the kind
// in messages.
void Parser::Zone(const std::vector<std::string_view>& words, std::vector<BlockArena::Box>& into) {
    BlockArena::Box box;
    if (words.size() != 7) {
        Error(m_line, fmt::format("{}: expected min x y z and max x y z", words[0]));
        return;
    }
    if (!Vec3(words, 1, box.min, "zone") || !Vec3(words, 4, box.max, "zone"))
        return;
    // Equal values fail too, so a stored box has some extent on each axis. It is not compared with
    // the arena and may reach beyond it.
    if (box.min.x >= box.max.x || box.min.y >= box.max.y || box.min.z >= box.max.z) {
        Error(m_line, fmt::format("{}: min must be below max on every axis", words[0]));
        return;
    }
    into.push_back(box);
}

void Parser::Camera(const std::vector<std::string_view>& words) {
    if (m_hasCamera) {
        Error(m_line, "a second overview camera");
        return;
    }
    BlockArena::CameraPose pose;
    // The position takes words 1 to 3 and the target words 5 to 7, with "look" between them.
    // Neither has to lie inside the arena.
    if (words.size() != 8 || words[4] != "look") {
        Error(m_line, "camera: expected x y z look x y z");
        return;
    }
    if (!Vec3(words, 1, pose.position, "camera") || !Vec3(words, 5, pose.target, "camera"))
        return;
    // Equal points would give no direction to look in.
    if (pose.position == pose.target) {
        Error(m_line, "camera: it looks at its own position");
        return;
    }
    m_hasCamera = true;
    m_arena.overviewCamera = pose;
}

void Parser::Finish() {
    if (!m_hasName)
        Error(0, "the arena has no name (\"arena NAME\")");
    if (!m_hasSize) {
        Error(0, "the arena has no size (\"size X Y Z\")");
        // The checks below need a grid, so they end here without one.
        return;
    }
    if (!m_hasLegend)
        Error(0, "the arena has no legend");
    // By now all the waypoints are known, so links forward and backward are treated alike. The
    // error goes to the line of the waypoint that holds the link.
    for (std::size_t i = 0; i < m_arena.waypoints.size(); ++i)
        for (int link : m_arena.waypoints[i].links)
            if (!m_waypointLines.contains(link))
                Error(m_waypointLine[i],
                      fmt::format("waypoint {} links to missing waypoint {}", m_arena.waypoints[i].id, link));
    // Placed objects stuck in walls load, but the author should hear of it.
    for (std::size_t i = 0; i < m_arena.spawnAreas.size(); ++i)
        if (m_arena.IsSolidAt(m_arena.spawnAreas[i].centre + glm::vec3(0, 0.5f, 0)))
            Warning(m_spawnLine[i], "spawn: the centre is inside a solid block");
    for (std::size_t i = 0; i < m_arena.pickUps.size(); ++i)
        if (m_arena.IsSolidAt(m_arena.pickUps[i].position))
            Warning(m_pickUpLine[i], "pickup: inside a solid block");
    for (std::size_t i = 0; i < m_arena.waypoints.size(); ++i)
        if (m_arena.IsSolidAt(m_arena.waypoints[i].position))
            Warning(m_waypointLine[i],
                    fmt::format("waypoint {} is inside a solid block", m_arena.waypoints[i].id));
    // Without a camera line the view is set from above and in front of the z = 0 side, towards the
    // middle of the floor. A 20 x 10 x 40 arena gives position (10, 20, -10) and target (10, 0,
    // 20).
    if (!m_hasCamera) {
        const glm::vec3 size(m_arena.grid.Size());
        m_arena.overviewCamera = {{size.x * 0.5f, size.y + size.x * 0.5f, -size.z * 0.25f},
                                  {size.x * 0.5f, 0.0f, size.z * 0.5f}};
    }
    for (const auto& [c, index] : m_legend) {
        // Grown as needed: a legend that uses only block 5 gives six entries, of which the first
        // five stay empty.
        if (m_arena.legendTitles.size() <= index)
            m_arena.legendTitles.resize(index + 1u);
        m_arena.legendTitles[index] = m_blocks[index].title;
        // The map runs in character order, so when two characters stand for the same block the
        // higher one is kept: with # and A both on block 3, A remains.
        m_arena.legendChar[index] = c;
    }
}

} // namespace

std::string ArenaFile::Problem::ToString() const {
    return line > 0 ? fmt::format("line {}: {}", line, message) : message;
}

ArenaFile::Result ArenaFile::Parse(std::string_view text, const std::vector<BlockData>& blocks) {
    Result result;
    // Checked here as well as in Load, since text can be passed in directly. A text of exactly the
    // limit is accepted.
    if (text.size() > kMaxFileBytes) {
        result.errors.push_back({0, "the arena file is larger than 8 MiB"});
        return result;
    }
    return Parser(text, blocks).Run();
}

ArenaFile::Result ArenaFile::Load(const std::string& path, const std::vector<BlockData>& blocks) {
    const auto text = BlockDataReader::ReadFile(path, kMaxFileBytes);
    // A failed read becomes an ordinary problem in the result, so callers handle it like a parse
    // error.
    if (!text) {
        Result result;
        result.errors.push_back({0, fmt::format("cannot read {} (missing, unreadable or over 8 MiB)", path)});
        return result;
    }
    return Parse(*text, blocks);
}

} // namespace game
