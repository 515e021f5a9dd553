"""The gameplay scene's cameras: the vehicle camera that follows the bus (fitted to the screen's
aspect) and the top view with its two-view switch and tilt option."""

from common import comp, obj


def vehicle_camera():
    return obj("VehicleCamera", position=[0, 6, -14], components=[
        comp("Camera", depth=0.0, fieldOfView=60.0), comp("FollowCamera"), comp("CameraSettings")])


def top_view():
    return obj("TopView", position=[0, 150, -80], components=[
        comp("CameraRotation", Truck="Levels", CameraButton="Canvas/GamePlayPanel/CameraButton#Button",
             vehicleRig="VehicleCamera", TopCamera="TopView/TopCamera")], children=[
        obj("TopCamera", active=False, components=[
            comp("Camera", fieldOfView=60.0, farClipPlane=1000.0),
            comp("TiltAround", enabled=False, speed=1.0)])])
