"""The menu's showroom: the five coaches on a turntable, one shown at a time, and the camera that
circles it. The coaches are the models the bus templates drive (tools/content/buses.py)."""

from buses import COACHES
from common import comp, obj
from models import measure, model

# The turntable's top, where the coaches stand.
TOP = measure("turntable")["top"]


def coach(index):
    return obj("Bus%d" % index, active=False, position=[0, TOP, 0], euler=[0, 35, 0],
               components=[model(COACHES[index])])


def showroom():
    return obj("Showroom", children=[
        obj("Floor", components=[comp("Shape", kind="Plane", color="#5d6670", size=[120, 1, 120])]),
        obj("Turntable", components=[model("turntable")]),
    ] + [coach(i) for i in range(len(COACHES))])


def camera():
    # The orbit turns the camera round the coach; the framing then sets how far back it stands,
    # so that the coach fills a tall screen's width as it fills a wide one's height.
    return obj("Main Camera", tag="MainCamera", position=[0, 4.6, -21], euler=[8, 0, 0], components=[
        comp("Camera", fieldOfView=60, farClipPlane=400),
        # fitted to the screen's aspect, and orbiting the bus on show
        comp("CameraSettings"),
        comp("CameraMove2", cameraRotateSpeed=5, vehicleRoot="Showroom/Bus0"),
        comp("CameraFraming", target="Showroom/Turntable", targetOffset=[0, 1.6, 0], radius=7.5),
    ])
