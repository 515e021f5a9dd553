#pragma once
// Small glTF binary files made in the test, so that each shows one thing: a triangle on a known side,
// a node turned a known way, an accessor that runs past its data.

#include "engine/math/math.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace modeltest {

// A .glb of `json` and `bin`, each chunk padded to four bytes as the format asks.
inline std::vector<unsigned char> MakeGlb(std::string json, std::vector<unsigned char> bin) {
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    while (bin.size() % 4 != 0) {
        bin.push_back(0);
    }
    std::vector<unsigned char> out;
    out.reserve(28 + json.size() + bin.size());
    auto put32 = [&](std::uint32_t v) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                        static_cast<unsigned char>(v >> 16),
                                        static_cast<unsigned char>(v >> 24)};
        out.insert(out.end(), bytes, bytes + 4);
    };
    const auto total = static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    put32(2);
    put32(total);
    put32(static_cast<std::uint32_t>(json.size()));
    put32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty()) {
        put32(static_cast<std::uint32_t>(bin.size()));
        put32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

inline void PutFloats(std::vector<unsigned char>& bin, std::initializer_list<float> values) {
    for (float v : values) {
        unsigned char bytes[4];
        std::memcpy(bytes, &v, 4);
        bin.insert(bin.end(), bytes, bytes + 4);
    }
}

inline void PutShorts(std::vector<unsigned char>& bin, std::initializer_list<std::uint16_t> values) {
    for (std::uint16_t v : values) {
        bin.push_back(static_cast<unsigned char>(v & 0xff));
        bin.push_back(static_cast<unsigned char>(v >> 8));
    }
}

// One triangle facing glTF +Z (counter-clockwise seen from +Z, corners 0, 2, 1), with its corners at glTF x =
// -1, -2 and -1: the model's own right-hand side. Its node "Panel" sits at glTF (-3, 0, 0) and is turned by
// `nodeRotation` (glTF's x, y, z, w). `positionCount` and `indexText` let a case spoil the accessors;
// `material` names the material the primitive uses.
struct TriangleGlb {
    std::string nodeRotation = "[0, 0, 0, 1]";
    int positionCount = 3;
    std::string indices = "[0, 2, 1]";
    int material = 0;
    std::string mode = "4";

    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> bin;
        PutFloats(bin, {-1, 0, 0, -2, 0, 0, -1, 1, 0}); // positions, 36 bytes
        PutFloats(bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});    // normals, 36 bytes
        std::vector<std::uint16_t> idx;
        for (char c : indices) {
            if (c >= '0' && c <= '9') {
                idx.push_back(static_cast<std::uint16_t>(c - '0'));
            }
        }
        for (std::uint16_t i : idx) {
            PutShorts(bin, {i});
        }
        const std::string json =
            R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
              "nodes": [{"name": "Panel", "mesh": 0, "translation": [-3, 0, 0], "rotation": )" +
            nodeRotation + R"(}],
              "materials": [{"name": "Livery", "pbrMetallicRoughness": {"baseColorFactor": [0.25, 0.5, 1, 1]},
                             "emissiveFactor": [0, 0, 0]},
                            {"name": "HeadLight", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]},
                             "emissiveFactor": [1, 1, 0.5]}],
              "meshes": [{"name": "Panel", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
                           "indices": 2, "material": )" +
            std::to_string(material) + R"(, "mode": )" + mode + R"(}]}],
              "buffers": [{"byteLength": )" +
            std::to_string(bin.size()) + R"(}],
              "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                              {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                              {"buffer": 0, "byteOffset": 72, "byteLength": )" +
            std::to_string(idx.size() * 2) + R"(}],
              "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
            std::to_string(positionCount) + R"(, "type": "VEC3", "min": [-2, 0, 0], "max": [-1, 1, 0]},
                            {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                            {"bufferView": 2, "componentType": 5123, "count": )" +
            std::to_string(idx.size()) + R"(, "type": "SCALAR"}]})";
        return MakeGlb(json, bin);
    }
};

} // namespace modeltest
