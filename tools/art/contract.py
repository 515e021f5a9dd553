"""What the game relies on in every model, by kind: the triangle budget (the game must hold 30 fps on
Mesa's software renderer), the nodes it animates or places by name, and the materials it treats
specially. Read by the generator and by check_models.py; tools/art/README.md explains each name."""

BUDGET = {
    "coach": 6000, "car": 2000, "truck": 4000, "tractor": 2500, "harvester": 4000,
    "person": 800, "house": 1500, "shelter": 1500, "tree": 400, "prop": 300, "road": 400, "marking": 400,
    "marker": 600, "pickup": 300, "turntable": 2000,
    "landmark": 1500, "boat": 800, "container": 400, "roundabout": 800, "signal": 300, "lamp": 300,
    "beacon": 300, "sign": 600, "guide": 100,
}

VEHICLES = ("coach", "car", "truck", "tractor", "harvester")
WHEELS = ("Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR")
JOINTS = ("Hips", "Torso", "Head", "Arm_L", "Arm_R", "Leg_L", "Leg_R")

NODES = {
    "coach": ("Body",) + WHEELS + ("Door_Front", "Door_Front_Open", "Door_Middle", "Door_Middle_Open"),
    "car": ("Body",) + WHEELS,
    "truck": ("Body",) + WHEELS,
    "tractor": ("Body",) + WHEELS,
    "harvester": ("Body",) + WHEELS,
    "person": JOINTS,
    "beacon": ("Column", "Marker"),
}

MATERIALS = {
    "coach": ("Livery", "Glass", "Tyre", "Rim", "HeadLight", "TailLight", "BrakeLight", "Indicator", "Sign"),
    "car": ("Livery", "Glass", "Tyre", "Rim", "HeadLight", "TailLight", "BrakeLight"),
    "truck": ("Livery", "Glass", "Tyre", "Rim", "HeadLight", "TailLight"),
    "tractor": ("Livery", "Glass", "Tyre", "Rim", "HeadLight"),
    "harvester": ("Livery", "Glass", "Tyre", "Rim", "HeadLight"),
    "person": ("Skin", "Hair", "Shirt", "Trousers", "Shoes"),
    "container": ("Livery",),
    "signal": ("LightRed", "LightAmber", "LightGreen"),
    "lamp": ("LampGlow",),
    "beacon": ("Beacon",),
    "sign": ("ParkSign",),
    "guide": ("Guide",),
}

# Pieces that tile: along each edge they join, the model must reach the edge and stop there, or the road
# shows a gap or runs into its neighbour.
TILES = ("road", "roundabout")
TILE_TOLERANCE = 0.02  # metres

# Decals lie on the surface they are laid on: never below it (hidden), never standing up from it.
DECALS = ("marking", "guide")
DECAL_HEIGHT = 0.05  # metres above the surface, at most
