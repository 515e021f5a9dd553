"""The town: the environment template (data/content/environment.json): ground, roads, houses, the
lake on layer 4, road works, and the ambient actors (traffic, pedestrians, coins, a sign, a crate)."""

import math

from common import cone_group, comp, obj, shape
import models

# ---------------------------------------------------------------------------------------------
# The town: a grid of roads at these x and z, a lake in one block, road works off the routes.

ROAD_LINES = [-100.0, 0.0, 100.0]
ROAD_WIDTH = 10.0
ROAD_LENGTH = 320.0
GROUND = 640.0


def environment():
    children = [obj("Ground", position=[0, -0.5, 0], components=[
        comp("BoxCollider", size=[GROUND, 1.0, GROUND]),
        shape([GROUND, 1.0, GROUND], [0.36, 0.55, 0.3]),
    ])]
    roads = []
    for i, x in enumerate(ROAD_LINES):
        roads.append(obj("NorthSouth%d" % (i + 1), position=[x, 0.01, 0],
                         components=[shape([ROAD_WIDTH, 0.02, ROAD_LENGTH], [0.25, 0.25, 0.27])]))
    for i, z in enumerate(ROAD_LINES):
        roads.append(obj("EastWest%d" % (i + 1), position=[0, 0.012, z],
                         components=[shape([ROAD_LENGTH, 0.02, ROAD_WIDTH], [0.25, 0.25, 0.27])]))
    children.append(obj("Roads", children=roads))

    # Houses in the blocks, away from the road edges.
    houses = []
    n = 0
    for bx in (-150.0, -50.0, 50.0, 150.0):
        for bz in (-150.0, -50.0, 50.0, 150.0):
            if (bx, bz) == (50.0, 50.0):
                continue  # the lake's block
            for dx, dz, h in ((-25, -25, 6), (25, -25, 9), (-25, 25, 12), (25, 25, 7)):
                n += 1
                size = [14, h, 14]
                houses.append(obj("House%d" % n, position=[bx + dx, h / 2, bz + dz], components=[
                    comp("BoxCollider", size=size),
                    shape(size, [0.75 - 0.02 * (n % 7), 0.6 + 0.03 * (n % 5), 0.5]),
                ]))
    children.append(obj("Houses", children=houses))

    children.append(obj("Lake", layer=4, position=[50, 0.0, 50], components=[
        comp("BoxCollider", isTrigger=True, size=[36, 2.0, 36], center=[0, 0.5, 0]),
    ], children=[obj("Surface", position=[0, 0.03, 0], scale=[36, 1, 36], components=[models.water()])]))

    works = []
    for name, centre, yaw in (("RoadWorksWest", [-50, 0, -106], 90.0), ("RoadWorksNorth", [-106, 0, 60], 0.0)):
        group, cones = cone_group(name, centre, yaw, [(-1.5, -3), (0, 0), (1.5, 3)], [4, 2, 10])
        children_of_group = []
        for c in cones:
            # Cones are placed in world axes; make them children with local poses.
            lx = c["position"][0] - centre[0]
            lz = c["position"][2] - centre[2]
            r = math.radians(-yaw)
            c["position"] = [round(lx * math.cos(r) + lz * math.sin(r), 3), 0.45,
                             round(-lx * math.sin(r) + lz * math.cos(r), 3)]
            c.pop("rotation", None)
            children_of_group.append(c)
        group["children"] = children_of_group
        works.append(group)
    children.append(obj("RoadWorks", children=works))
    children.append(ambient())
    return {"object": obj("Environment", children=children)}


# ---------------------------------------------------------------------------------------------
# Ambient actors: cars and pedestrians walking their paths, spinning coins and a sign, a crate to launch.

def path_obj(name, points):
    return {"name": name, "components": [{"type": "PathPassenger", "fields": {
                "nodes": [f"Environment/Ambient/Paths/{name}/N{i}" for i in range(len(points))]}}],
            "children": [{"name": f"N{i}", "position": p} for i, p in enumerate(points)]}

def walker(name, path, start, speed, body):
    return {"name": name, "position": start, "components": [
        {"type": "AgentTraffic", "fields": {"path": f"Environment/Ambient/Paths/{path}#PathPassenger", "speed": speed}},
        *body]}

def look(color):
    """A body picked by the colour, so that differently painted cars differ in shape too."""
    return int(color[0] * 7 + color[1] * 11 + color[2] * 13)

def car(color):
    # The paths carry cars 0.7 m up and walkers 0.9 m; the models stand on the road.
    return models.car(look(color), paint=color, height=0.7)

def person(color):
    return models.person(look(color), shirt=color, height=0.9)

def ambient():
    paths = [
        # Cars keep to the left lane of the outer north-south and east-west roads, away from the lake.
        path_obj("WestRoad", [[-102.5, 0.7, -150], [-102.5, 0.7, 0], [-102.5, 0.7, 150]]),
        path_obj("SouthRoad", [[-150, 0.7, -102.5], [0, 0.7, -102.5], [150, 0.7, -102.5]]),
        # Pedestrians on the pavements beside the roads.
        path_obj("EastPavement", [[107, 0.9, -150], [107, 0.9, -60], [107, 0.9, 30], [107, 0.9, 150]]),
        path_obj("NorthPavement", [[-150, 0.9, 107], [-40, 0.9, 107], [150, 0.9, 107]]),
    ]
    walkers = [
        walker("Car1", "WestRoad", [-102.5, 0.7, -150], 8.0, car([0.8, 0.15, 0.15])),
        walker("Car2", "WestRoad", [-102.5, 0.7, 150], 6.0, car([0.15, 0.3, 0.8])),
        walker("Car3", "SouthRoad", [-150, 0.7, -102.5], 7.0, car([0.9, 0.8, 0.2])),
        walker("Walker1", "EastPavement", [107, 0.9, -150], 1.4, person([0.9, 0.6, 0.4])),
        walker("Walker2", "EastPavement", [107, 0.9, 150], 1.2, person([0.3, 0.7, 0.4])),
        walker("Walker3", "NorthPavement", [-150, 0.9, 107], 1.5, person([0.6, 0.4, 0.8])),
        walker("Walker4", "NorthPavement", [150, 0.9, 107], 1.3, person([0.95, 0.95, 0.95])),
    ]
    coins = [{"name": f"Coin{i}", "position": p, "rotation": {"euler": [90, 0, 0]}, "components": [
        shape([1.2, 0.15, 1.2], [1.0, 0.8, 0.1], kind="Cylinder"),
        {"type": "Rotator", "fields": {"speed": 90.0, "ForwardZ": True}}]}
        for i, p in enumerate([[-108, 1.5, -40], [-40, 1.5, 108], [108, 1.5, 60]], start=1)]
    sign = {"name": "SpinningSign", "position": [-108, 4.0, -108], "components": [
        shape([3.0, 1.2, 0.2], [0.9, 0.2, 0.2]),
        {"type": "Rotator", "fields": {"speed": 45.0, "ForwardY": True}}]}
    crate = {"name": "Crate", "position": [-112, 0.5, 108], "components": [
        {"type": "RigidBody", "fields": {"mass": 5.0}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        shape([1, 1, 1], [0.6, 0.45, 0.25]),
        {"type": "Flying", "fields": {"rb": "Environment/Ambient/Crate", "thrust": 1000.0}}]}
    return ({"name": "Ambient", "children": [
        {"name": "Paths", "children": paths},
        {"name": "Traffic", "children": walkers},
        {"name": "Coins", "children": coins},
        sign, crate]})
