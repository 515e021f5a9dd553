"""The gameplay scene's cameras: the vehicle camera that follows the bus (fitted to the screen's
aspect) and the top view with its two-view switch and tilt option."""

from common import comp, obj


def vehicle_camera():
    # The chase view, framed for a view 60 degrees across its narrower side: the whole coach from
    # behind and above, low in the picture with the road ahead; the camera moves out or in to keep
    # that framing on any screen, and rises on a tall one so that the sky takes no more than the top
    # 30 % of the picture (most of it under the HUD), the coach a little nearer the middle there so
    # that its rear stays clear of the speedometer. Backing up, it looks down behind the coach;
    # every hit shakes it.
    return obj("VehicleCamera", position=[0, 6, -14], components=[
        comp("Camera", depth=0.0, fieldOfView=60.0, farClipPlane=600.0),
        comp("FollowCamera", distance=12.5, height=3.6, lookHeight=2.0, screenDrop=0.3, tallScreenDrop=0.12,
             referenceFieldOfView=60.0, followSharpness=3.5, turnSharpness=2.2, maxSkyShare=0.3,
             reverseView=True, shakeMetres=0.25),
        comp("CameraSettings")])


def top_view():
    # The top view rides with the coach (its anchor keeps it where the coach is; facing itself, it
    # never turns) and its camera looks down at the coach from high behind, north up.
    return obj("TopView", components=[
        comp("VehicleAnchor"),
        comp("CameraRotation", Truck="TopView", CameraButton="Canvas/GamePlayPanel/CameraButton#Button",
             vehicleRig="VehicleCamera", TopCamera="TopView/TopCamera")], children=[
        obj("TopCamera", active=False, position=[0, 70, -32], euler=[65.4, 0, 0], components=[
            comp("Camera", fieldOfView=60.0, farClipPlane=1000.0),
            comp("TiltAround", enabled=False, speed=1.0)])])
