"""The five bus templates (data/content/buses/bus0..bus4.json)."""

from common import comp, obj, shape

# ---------------------------------------------------------------------------------------------
# Buses: five that look and drive differently.

BUSES = [
    # colour, length, width, height, mass, max km/h, engine N, steer deg, wheelbase
    dict(color=[0.95, 0.75, 0.1], length=12.0, width=2.5, height=2.7, mass=12000, speed=80, force=16000, steer=35, wheelbase=6.2),
    dict(color=[0.85, 0.15, 0.12], length=10.5, width=2.4, height=2.6, mass=9500, speed=90, force=15000, steer=38, wheelbase=5.4),
    dict(color=[0.15, 0.45, 0.85], length=13.0, width=2.55, height=3.2, mass=14500, speed=75, force=19000, steer=32, wheelbase=6.8),
    dict(color=[0.2, 0.7, 0.3], length=11.0, width=2.5, height=3.9, mass=13000, speed=70, force=17000, steer=34, wheelbase=5.8),
    dict(color=[0.95, 0.95, 0.95], length=13.5, width=2.55, height=3.4, mass=15500, speed=100, force=24000, steer=30, wheelbase=7.0),
]


def bus(index, model):
    name = "bus%d" % index
    size = [model["width"], model["height"], model["length"]]
    half = model["length"] / 2
    exits = [obj("E%d" % (i + 1), active=False, position=[model["width"] / 2 + 0.3, 0.0, half - 2.5 - i * 0.9],
                 euler=[0, 90, 0], components=[
                     comp("Animator", defaultState="Idle", walkSpeed=1.4),
                     shape([0.5, 1.7, 0.5], [0.3, 0.3, 0.7 + 0.1 * i], kind="Capsule", offset=[0, 0.85, 0]),
                 ]) for i in range(3)]
    children = [
        obj("Body", tag="Player", position=[0, 0.6 + model["height"] / 2, 0], components=[
            comp("BoxCollider", size=size),
            shape(size, model["color"]),
        ]),
        obj("Windows", position=[0, 0.6 + model["height"] * 0.72, 0.2], components=[
            shape([model["width"] + 0.04, model["height"] * 0.3, model["length"] - 1.2], [0.2, 0.25, 0.3]),
        ]),
        obj("LookAtPoint", position=[model["width"] / 2 + 0.2, 0.0, half - 2.0]),
        obj("Arrow", position=[0, model["height"] + 2.2, 0], components=[
            comp("ArrowLookAt"),
            shape([0.5, 0.3, 2.4], [0.1, 0.9, 0.2], offset=[0, 0, 1.2]),
        ]),
        obj("BusCamera", active=False, position=[model["width"] / 2 + 7, 4.5, half + 8], euler=[15, -145, 0],
            components=[comp("Camera", depth=1.0, fieldOfView=55.0)]),
        obj("WaterSplash", position=[0, 0.5, 0], components=[
            comp("ParticleSystem", effect="splash", duration=2.0, color=[0.7, 0.85, 1.0], size=6.0),
        ]),
        obj("Exit", children=exits),
    ]
    return {"object": obj(name, tag="Player", components=[
        comp("RigidBody", mass=float(model["mass"]), centerOfMass=[0, 1.1, 0], angularDrag=0.5),
        comp("CarController", maxSpeedKmh=float(model["speed"]), engineForce=float(model["force"]),
             maxSteerAngle=float(model["steer"]), wheelbase=model["wheelbase"], track=model["width"] - 0.4),
        comp("BusProperties", rigidbody=name + "#RigidBody", vehicleController=name + "#CarController",
             passangersExit=["%s/Exit/E%d#Animator" % (name, i + 1) for i in range(3)],
             lookAtPoint=name + "/LookAtPoint", busCamera=name + "/BusCamera",
             waterSplash=name + "/WaterSplash#ParticleSystem"),
        comp("AttachPolly"),
        comp("PlayerDriver"),  # the player's keys, pad and touch controls drive it
    ], children=children)}
