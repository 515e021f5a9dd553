/*
 * Turns district files into road graphs and bays that can be looked up by district name.
 * ReadFolder gathers the .json files, parses each into a data tree and hands it to
 * ReadDistrictRoads, which uses Reader for checked access to the fields. Ids of nodes become
 * indexes on the way, because the graph links its parts by position. The first fault ends the
 * reading with a message naming the file and the field, and results are handed over only once
 * everything has been read.
 */
#include "play/road_networks.h"

#include "engine/base/text_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// What the reader needs of the tree, each failing with the field named.
class Reader {
public:
    // Keeps a view of the label and a reference to the caller's error text, so both must outlive
    // the reader.
    Reader(std::string_view label, std::string& error) : m_label(label), m_error(error) {}

    // Returns false in every case, so that a caller can write the message and leave in one return
    // statement. A null `found` stands for a missing field and is reported as "nothing".
    bool Fail(const std::string& field, const std::string& expected, const engine::DataValue* found) {
        m_error = std::string(m_label) + ": " + field + ": expected " + expected + ", found " +
                  (found ? found->Describe() : std::string("nothing"));
        return false;
    }

    // Lends a pointer to the list inside the tree instead of copying it, so the tree must stay
    // alive and unchanged while `out` is in use. An empty list passes.
    bool Array(const engine::DataValue& object, std::string_view key, const std::string& field,
               const std::vector<engine::DataValue>*& out) {
        const engine::DataValue* v = object.Find(key);
        if (!v || !v->IsArray()) {
            return Fail(field, "a list", v);
        }
        out = &v->Items();
        return true;
    }

    bool Number(const engine::DataValue& object, std::string_view key, const std::string& field, float& out,
                bool optional = false) {
        const engine::DataValue* v = object.Find(key);
        if (!v && optional) {
            return true;
        }
        if (!v || !v->IsNumber()) {
            return Fail(field, "a number", v);
        }
        out = static_cast<float>(v->AsNumber());
        return true;
    }

    bool Text(const engine::DataValue& object, std::string_view key, const std::string& field,
              std::string& out) {
        const engine::DataValue* v = object.Find(key);
        if (!v || !v->IsString()) {
            return Fail(field, "a text", v);
        }
        out = v->AsString();
        return true;
    }

    // Takes the value itself, not an object and a key, so that it serves both named fields ("at",
    // "mouth") and elements of a list (outline corners, lane ends). The size is tested before the
    // two elements are touched; the order of the conditions matters.
    bool Point(const engine::DataValue* v, const std::string& field, engine::Vec2& out) {
        if (!v || !v->IsArray() || v->Items().size() != 2 || !v->Items()[0].IsNumber() ||
            !v->Items()[1].IsNumber()) {
            return Fail(field, "a point [x, z]", v);
        }
        out = {static_cast<float>(v->Items()[0].AsNumber()), static_cast<float>(v->Items()[1].AsNumber())};
        return true;
    }

private:
    std::string_view m_label;
    std::string& m_error;
};

// Builds the path that messages show: At("roads.nodes", 3) gives "roads.nodes[3]", counted from 0
// as the list is.
std::string At(const char* list, std::size_t i, const char* field = nullptr) {
    std::string s = std::string(list) + "[" + std::to_string(i) + "]";
    return field ? s + "." + field : s;
}

// An unknown name gives false and leaves `kind` as it was. A kind added to this table belongs in
// the message of ReadDistrictRoads too, which spells out the accepted names.
bool NodeKind(std::string_view name, engine::RoadNodeKind& kind) {
    static const std::pair<std::string_view, engine::RoadNodeKind> kinds[] = {
        {"junction", engine::RoadNodeKind::Junction}, {"end", engine::RoadNodeKind::End},
        {"bend", engine::RoadNodeKind::Bend},         {"roundabout", engine::RoadNodeKind::Roundabout},
        {"drive", engine::RoadNodeKind::Drive},       {"yard", engine::RoadNodeKind::Yard},
    };
    for (const auto& [n, k] : kinds) {
        if (n == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

} // namespace

// The order of the sections matters: nodes come first, because links and yard entrances name them
// by id. `out` is assigned in the last lines only, so a failed read leaves it untouched.
bool ReadDistrictRoads(const engine::DataValue& file, std::string_view label, DistrictRoads& out,
                       std::string& error) {
    Reader r(label, error);
    const engine::DataValue* roads = file.Find("roads");
    if (!roads || !roads->IsObject()) {
        return r.Fail("roads", "an object with nodes and links", roads);
    }
    const std::vector<engine::DataValue>* nodes = nullptr;
    const std::vector<engine::DataValue>* links = nullptr;
    if (!r.Array(*roads, "nodes", "roads.nodes", nodes) || !r.Array(*roads, "links", "roads.links", links)) {
        return false;
    }
    // Runs in step with graphNodes: the id at position i belongs to the node at position i. Both
    // get their entry at the end of the same pass, which is what lets nodeIndex turn an id into a
    // graph index.
    std::vector<std::string> ids;
    std::vector<engine::RoadNode> graphNodes;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        const engine::DataValue& n = (*nodes)[i];
        const std::string where = At("roads.nodes", i);
        engine::RoadNode node;
        std::string id;
        std::string kind;
        if (!r.Text(n, "id", where + ".id", id) || !r.Point(n.Find("at"), where + ".at", node.at) ||
            !r.Text(n, "kind", where + ".kind", kind)) {
            return false;
        }
        if (!NodeKind(kind, node.kind)) {
            return r.Fail(where + ".kind", "junction, end, bend, roundabout, drive or yard", n.Find("kind"));
        }
        // The radius is read for roundabouts only; other kinds keep the node's default. Writing
        // the test as !(radius > 0) refuses NaN as well as 0 and below. When Number fails, its
        // message is replaced by the fuller one here.
        if (node.kind == engine::RoadNodeKind::Roundabout &&
            (!r.Number(n, "radius", where + ".radius", node.radius) || !(node.radius > 0.0f))) {
            return r.Fail(where + ".radius", "a radius above 0 for a roundabout", n.Find("radius"));
        }
        // A repeated id would make links ambiguous, since nodeIndex stops at the first match and
        // the second node could not be reached by name.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            return r.Fail(where + ".id", "an id of its own", n.Find("id"));
        }
        ids.push_back(id);
        graphNodes.push_back(node);
    }
    // A missing value, one that is not a text and an id no node has all end in the same message.
    // With the ids "A", "B", "C", the text "C" gives index 2.
    const auto nodeIndex = [&](const engine::DataValue* v, const std::string& field, int& index) {
        if (v && v->IsString()) {
            const auto it = std::find(ids.begin(), ids.end(), v->AsString());
            if (it != ids.end()) {
                index = static_cast<int>(it - ids.begin());
                return true;
            }
        }
        return r.Fail(field, "the id of a node", v);
    };
    std::vector<engine::RoadLink> graphLinks;
    for (std::size_t i = 0; i < links->size(); ++i) {
        const engine::DataValue& l = (*links)[i];
        const std::string where = At("roads.links", i);
        engine::RoadLink link;
        if (!nodeIndex(l.Find("a"), where + ".a", link.a) || !nodeIndex(l.Find("b"), where + ".b", link.b) ||
            !r.Number(l, "lane", where + ".lane", link.lane) ||
            !r.Number(l, "kerb", where + ".kerb", link.kerb)) {
            return false;
        }
        // Optional: without the field the link keeps its default. A field that is present but not
        // a bool is still a fault.
        if (const engine::DataValue* oneWay = l.Find("oneWay")) {
            if (!oneWay->IsBool()) {
                return r.Fail(where + ".oneWay", "true or false", oneWay);
            }
            link.oneWay = oneWay->AsBool();
        }
        graphLinks.push_back(link);
    }
    // Yards and bays sit at the top level of the file, beside "roads". Both lists must be present,
    // even if empty.
    const std::vector<engine::DataValue>* yards = nullptr;
    if (!r.Array(file, "yards", "yards", yards)) {
        return false;
    }
    std::vector<engine::RoadYard> graphYards;
    std::vector<std::string> yardNames;
    for (std::size_t i = 0; i < yards->size(); ++i) {
        const engine::DataValue& y = (*yards)[i];
        const std::string where = At("yards", i);
        engine::RoadYard yard;
        std::string name;
        const std::vector<engine::DataValue>* outline = nullptr;
        const std::vector<engine::DataValue>* entrances = nullptr;
        if (!r.Text(y, "name", where + ".name", name) ||
            !r.Array(y, "outline", where + ".outline", outline) ||
            !r.Array(y, "entrances", where + ".entrances", entrances)) {
            return false;
        }
        for (std::size_t k = 0; k < outline->size(); ++k) {
            engine::Vec2 p;
            if (!r.Point(&(*outline)[k], where + ".outline[" + std::to_string(k) + "]", p)) {
                return false;
            }
            yard.outline.push_back(p);
        }
        // The file names entrances by node id; the yard stores the matching node indexes.
        for (std::size_t k = 0; k < entrances->size(); ++k) {
            int node = -1;
            if (!nodeIndex(&(*entrances)[k], where + ".entrances[" + std::to_string(k) + "]", node)) {
                return false;
            }
            yard.entrances.push_back(node);
        }
        yardNames.push_back(name);
        graphYards.push_back(std::move(yard));
    }
    std::string graphError;
    // The three lists are moved into the graph, so nothing below may read them again. The bays
    // need none of them, as they hold plain points and an angle.
    std::optional<engine::RoadGraph> graph = engine::RoadGraph::Make(
        std::move(graphNodes), std::move(graphLinks), std::move(graphYards), graphError);
    if (!graph) {
        // The graph names the list and the index, which are the file's too.
        error = std::string(label) + ": " + graphError;
        return false;
    }

    const std::vector<engine::DataValue>* bays = nullptr;
    if (!r.Array(file, "bays", "bays", bays)) {
        return false;
    }
    std::vector<DistrictBay> readBays;
    for (std::size_t i = 0; i < bays->size(); ++i) {
        const engine::DataValue& b = (*bays)[i];
        const std::string where = At("bays", i);
        DistrictBay bay;
        std::string entry;
        if (!r.Text(b, "name", where + ".name", bay.name) ||
            !r.Point(b.Find("mouth"), where + ".mouth", bay.mouth) ||
            !r.Number(b, "heading", where + ".heading", bay.headingDegrees) ||
            !r.Text(b, "entry", where + ".entry", entry)) {
            return false;
        }
        // Any other word is refused, so a misspelt entry cannot pass as a forwards bay.
        if (entry != "forwards" && entry != "backwards") {
            return r.Fail(where + ".entry", "forwards or backwards", b.Find("entry"));
        }
        bay.backwards = entry == "backwards";
        // The lane is demanded only of a bay entered backwards. For a forwards bay a "lane" in the
        // file is not looked at, and laneFrom and laneTo stay at zero.
        if (bay.backwards) {
            const engine::DataValue* lane = b.Find("lane");
            if (!lane || !lane->IsArray() || lane->Items().size() != 2) {
                return r.Fail(where + ".lane", "the drive backed in from, [[x, z], [x, z]]", lane);
            }
            if (!r.Point(&lane->Items()[0], where + ".lane[0]", bay.laneFrom) ||
                !r.Point(&lane->Items()[1], where + ".lane[1]", bay.laneTo)) {
                return false;
            }
        }
        readBays.push_back(bay);
    }
    out.roads = std::move(*graph);
    out.bays = std::move(readBays);
    return true;
}

// A folder that is not there counts as success and leaves the held districts as they are. The
// error_code forms of the filesystem calls report trouble through `ec` rather than by throwing.
bool RoadNetworks::ReadFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // A directory is listed in no particular order; sorting makes the first fault reported the
    // same one on each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, DistrictRoads, std::less<>> read;
    for (const std::filesystem::path& file : files) {
        const std::string label = (std::filesystem::path(folder) / file.filename()).string();
        std::string text;
        engine::DataValue tree;
        DistrictRoads roads;
        // The three steps run left to right and stop at the first that fails, so the later ones
        // work on finished input.
        if (!engine::ReadTextFile(file.string(), text, error) ||
            !engine::ParseDataText(text, label, tree, error) ||
            !ReadDistrictRoads(tree, label, roads, error)) {
            return false;
        }
        // The stem is the district's name: "centre.json" is found as "centre".
        read.emplace(file.stem().string(), std::move(roads));
    }
    // Reached only when every gathered file has been read, so one faulty file leaves the held
    // districts unchanged. A district of the same name is replaced; others stay.
    for (auto& [name, roads] : read) {
        m_districts.insert_or_assign(name, std::move(roads));
    }
    return true;
}

// A second Add under the same name replaces the first.
void RoadNetworks::Add(std::string district, DistrictRoads roads) {
    m_districts.insert_or_assign(std::move(district), std::move(roads));
}

// The map's transparent comparison lets the view be looked up without building a string. The
// pointer stays valid when other districts are added, but replacing this district changes what it
// points at.
const DistrictRoads* RoadNetworks::Find(std::string_view district) const {
    const auto it = m_districts.find(district);
    return it == m_districts.end() ? nullptr : &it->second;
}
