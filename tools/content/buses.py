"""The five bus templates (data/content/buses/bus0..bus4.json), each built on one of the art tool's
coaches: the body collider, wheelbase, track and wheel radius come from its manifest.json entry, so
the car controller's wheels stand where the model's are and the coach sits on them."""

from common import comp, obj
from models import measure, model, person

# ---------------------------------------------------------------------------------------------
# Buses: five that look and drive differently.

BUSES = [
    # colour, length, width, height, mass, max km/h, engine N, steer deg, wheelbase. The engine's pull
    # and the brakes scale with the mass: 0-50 km/h in 8 to 10 s, about 6.5 m/s² at full brake. The
    # front wheels turn far enough for each to take a town corner of 11 m radius at walking pace, and
    # the longest two turn a little further, as a tag axle that steers lets them, to keep within about
    # 25 m kerb to kerb. Then what the showroom says of it: its name, its seats, and its top speed and
    # 0-50 km/h as the buses' figures test measures them on the flat (tests/frontend/showroom_card_test.cpp
    # prints them: measure again after changing how a bus drives).
    dict(color=[0.95, 0.75, 0.1], length=12.0, width=2.5, height=2.7, mass=12000, speed=90, force=20000, steer=38, wheelbase=6.2,
         name="City Coach", seats=35, top=88.2, zero50=8.83),
    dict(color=[0.85, 0.15, 0.12], length=10.5, width=2.4, height=2.6, mass=9500, speed=95, force=17000, steer=40, wheelbase=5.4,
         name="Midi Coach", seats=28, top=92.7, zero50=8.2),
    dict(color=[0.15, 0.45, 0.85], length=13.0, width=2.55, height=3.2, mass=14500, speed=92, force=22500, steer=39, wheelbase=6.8,
         name="Intercity", seats=53, top=90.2, zero50=9.5),
    dict(color=[0.2, 0.7, 0.3], length=11.0, width=2.5, height=3.9, mass=13000, speed=85, force=19500, steer=38, wheelbase=5.8,
         name="Double Decker", seats=72, top=83.3, zero50=9.85),
    dict(color=[0.95, 0.95, 0.95], length=13.5, width=2.55, height=3.4, mass=15500, speed=95, force=26500, steer=40, wheelbase=7.0,
         name="Tour Coach", seats=57, top=93.3, zero50=8.57),
]

# The model each bus is drawn with, in showroom order.
COACHES = ["coach_city", "coach_midi", "coach_intercity", "coach_double", "coach_tour"]

# Metres between the road and the bottom of the body's collider: the body rests on its springs,
# and a collider down to the road would drag on it.
GROUND_CLEARANCE = 0.35

BODY_FRICTION = 0.3
CONE_LAYER = 8  # the layer of the cones the levels watch (BoxChecker)

WHEELS = ["Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "Wheel_ML", "Wheel_MR"]


def doorway(m, door):
    """The middle of a door's opening on the ground beside the coach, from the door's two poses:
    the leaf's leading edge when closed and how far it slides back."""
    closed = m["doors"][door]["closed"]["position"]
    opened = m["doors"][door]["open"]["position"]
    return closed[0], (closed[2] + opened[2]) / 2


def bus(index, spec):
    name = "bus%d" % index
    coach = COACHES[index]
    m = measure(coach)
    body = m["body"]
    width, height, length = body["width"], m["height"], body["length"]
    collider_height = body["height"] - GROUND_CLEARANCE
    half = length / 2 + body["centre"][2]  # the front of the body

    door_x, front_z = doorway(m, "Door_Front")
    _, middle_z = doorway(m, "Door_Middle")
    # Passengers leave by the middle door in a line: each starts a step further inside the coach.
    exits = [obj("E%d" % (i + 1), active=False, position=[door_x - 0.4 - 0.8 * i, 0.0, middle_z], euler=[0, 90, 0],
                 components=[comp("Animator", defaultState="Idle", walkSpeed=1.4)] + person(index * 3 + i))
             for i in range(3)]
    wheels = [w for w in WHEELS if w in m["wheels"]]
    children = [
        obj("Body", tag="Player", components=[
            # Painted panels: smooth, so that the coach slides along what it scrapes and a brushed
            # cone is pushed aside rather than dragged along.
            comp("BoxCollider", size=[width, collider_height, length],
                 center=[0, GROUND_CLEARANCE + collider_height / 2, body["centre"][2]], friction=BODY_FRICTION),
            model(coach, node="Body"),
        ]),
    ] + [obj(w, position=m["wheels"][w], components=[model(coach, node=w)]) for w in wheels] + [
        obj(door, position=m["doors"][door]["closed"]["position"], components=[model(coach, node=door)])
        for door in ("Door_Front", "Door_Middle")
    ] + [
        # Boarding passengers walk to the front doorway and vanish there.
        obj("LookAtPoint", position=[door_x + 0.35, 0.0, front_z]),
        obj("Arrow", position=[0, height + 2.2, 0], components=[comp("ArrowLookAt"), model("arrow", shadows=False)]),
        # The close-up while passengers get in and out: from ahead on the door side, the doors in view.
        obj("BusCamera", active=False, position=[width / 2 + 9, 3.2, half + 6], euler=[8, -125, 0],
            components=[comp("Camera", depth=1.0, fieldOfView=55.0),
                        comp("CameraFraming", target=name + "/LookAtPoint", targetOffset=[-1.0, 1.6, -3.0],
                             radius=6.0)]),
        obj("WaterSplash", position=[0, 0.5, 0], components=[
            comp("ParticleSystem", effect="splash", duration=2.0, color=[0.7, 0.85, 1.0], size=6.0),
        ]),
        obj("Exit", children=exits),
    ]
    return {"object": obj(name, tag="Player", components=[
        comp("RigidBody", mass=float(spec["mass"]), centerOfMass=[0, 1.1, 0], angularDrag=0.5),
        comp("CarController", maxSpeedKmh=float(spec["speed"]), engineForce=float(spec["force"]),
             brakeTorque=float(round(spec["mass"] * 6.5 * m["wheel_radius"] / 4, -2)),
             maxSteerAngle=float(spec["steer"]), wheelbase=m["wheelbase"], track=m["track"],
             wheelRadius=m["wheel_radius"], wheelObjects=["%s/%s" % (name, w) for w in wheels]),
        comp("BusProperties", rigidbody=name + "#RigidBody", vehicleController=name + "#CarController",
             passangersExit=["%s/Exit/E%d#Animator" % (name, i + 1) for i in range(3)],
             lookAtPoint=name + "/LookAtPoint", busCamera=name + "/BusCamera",
             waterSplash=name + "/WaterSplash#ParticleSystem"),
        comp("AttachPolly"),
        comp("PlayerDriver"),  # the player's keys, pad and touch controls drive it
        # Open while the coach is held at the stop and in the bay; brake lights and flashers.
        comp("CoachDoors", doors=["%s/Door_Front" % name, "%s/Door_Middle" % name]),
        comp("VehicleLights", body=name + "/Body#ModelRenderer"),
        comp("BusFacts", busName=spec["name"], seats=spec["seats"], topSpeedKmh=float(spec["top"]),
             zeroTo50Seconds=float(spec["zero50"])),
        # What it meets, for the sounds, the shake, the HUD and the score.
        comp("VehicleIncidents", coneLayer=CONE_LAYER),
    ], children=children)}
