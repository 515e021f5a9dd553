"""The district files (data/districts/<name>.json, described in docs/LEVEL_FILES.md): the roads of a
district as centre-line links between nodes, its yards with the drives they are entered by, and the
bays levels name. The route guidance plans over them.

The centre is written from town.py's grid: a junction at every crossing of two road lines, a dead end
at both ends of every line, and a drive node where a drive leaves the road into the depot or the
terminus, splitting that road's link in two."""

from levels import BAYS, DEPOT_X0, DEPOT_X1, DEPOT_Z0, DEPOT_Z1, TERM_X0, TERM_X1, TERM_Z0, TERM_Z1
from town import DRIVES, END, KERB, LANE, LINES


def _number(v):
    """A coordinate as the files write it: whole metres without a fraction."""
    return int(v) if float(v).is_integer() else round(v, 3)


def _node_id(kind, x, z):
    return "%s_%s_%s" % (kind, _number(x), _number(z))


def _yard_of_drive(name):
    return "Terminus" if name == "Terminus" else "Depot"


def centre():
    nodes = {}

    def node(node_id, x, z, kind):
        nodes[node_id] = {"id": node_id, "at": [_number(x), _number(z)], "kind": kind}
        return node_id

    for x in LINES:
        for z in LINES:
            node(_node_id("J", x, z), x, z, "junction")
    links = []
    for axis in ("z", "x"):
        for line in LINES:
            # Stations along the line: its two dead ends, every junction, and its drives.
            stations = [(-END, node(_node_id("E", *((line, -END) if axis == "z" else (-END, line))),
                                    *((line, -END) if axis == "z" else (-END, line)), "end"))]
            stations += [(s, _node_id("J", *((line, s) if axis == "z" else (s, line)))) for s in LINES]
            for name, (d_axis, d_line, _side, centre_at, _width) in DRIVES.items():
                if d_axis == axis and d_line == line:
                    x, z = (line, centre_at) if axis == "z" else (centre_at, line)
                    stations.append((centre_at, node(name, x, z, "drive")))
            end = (line, END) if axis == "z" else (END, line)
            stations.append((END, node(_node_id("E", *end), *end, "end")))
            stations.sort()
            for (_, a), (_, b) in zip(stations, stations[1:]):
                links.append({"a": a, "b": b, "lane": LANE, "kerb": KERB})
    yards = [
        {"name": "Depot", "outline": [[DEPOT_X0, DEPOT_Z0], [DEPOT_X1, DEPOT_Z0], [DEPOT_X1, DEPOT_Z1],
                                      [DEPOT_X0, DEPOT_Z1]],
         "entrances": [n for n in DRIVES if _yard_of_drive(n) == "Depot"]},
        {"name": "Terminus", "outline": [[TERM_X0, TERM_Z0], [TERM_X1, TERM_Z0], [TERM_X1, TERM_Z1],
                                         [TERM_X0, TERM_Z1]],
         "entrances": [n for n in DRIVES if _yard_of_drive(n) == "Terminus"]},
    ]
    bays = []
    for name, bay in BAYS.items():
        entry = {"name": name, "mouth": [_number(bay["mouth"][0]), _number(bay["mouth"][1])],
                 "heading": _number(bay["yaw"]), "entry": "backwards" if bay["reverse"] else "forwards",
                 "yard": "Terminus" if name.startswith("Terminus") else "Depot"}
        if bay["reverse"]:
            entry["lane"] = [[_number(v) for v in p] for p in bay["lane"]]
        bays.append(entry)
    return {
        "format": "busgame-district",
        "version": 1,
        "name": "centre",
        "title": "City centre",
        "environment": "environment",
        "roads": {"nodes": sorted(nodes.values(), key=lambda n: n["id"]), "links": links},
        "yards": yards,
        "bays": bays,
        "signals": [],
    }
