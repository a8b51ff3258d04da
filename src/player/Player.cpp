// The player: model, sounds, controls read from the keyboard and mouse,
// camera distance and mouse look, drawing, and the save-game block. The
// motion itself is PlayerMotion's.
#include "Player.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Animated3DModel.h"
#include "Camera.h"
#include "DeviceManager.h"
#include "FatalReport.h"
#include "KeyboardManager.h"
#include "Scene3D.h"
#include "SoundManager.h"
#include "Sound_Abstract.h"
#include "WorldFile.h"

namespace {

const float modelScale = 0.3f;
const float cameraDistanceStep = 5.f;
const float cameraDistanceMax = 90.f;
const float mouseLookDegreesPerPixel = 0.5f;
// freeglut reports the mouse wheel as presses of buttons 3 (up) and 4 (down); 2 is the right
// button, which readControls treats as jump.
const int wheelUpButton = 3;
const int wheelDownButton = 4;
const int rightButton = 2;

std::vector<std::string> playerFrameFiles() {
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i)
    files.push_back("obj_player/player_frame" + std::to_string(i) + ".obj");
  return files;
}

bool isHeld(int code) {
  return keyboardManager->isKeyDown[code] != 0;
}

// Takes a lowercase letter and also accepts its capital, so Shift or Caps Lock does not matter:
// 'e' checks codes 101 and 69.
bool isLetterHeld(char lower) {
  return isHeld(static_cast<unsigned char>(lower)) ||
         isHeld(static_cast<unsigned char>(lower - 'a' + 'A'));
}

// Read from the held-key state every frame rather than from key events. The right mouse button
// jumps, or climbs in fly mode.
PlayerControls readControls() {
  PlayerControls c;
  c.turnLeft = isHeld(keyCodeLeft);
  c.turnRight = isHeld(keyCodeRight);
  c.forward = isHeld(keyCodeUp) || isLetterHeld('e');
  c.backward = isHeld(keyCodeDown) || isLetterHeld('d');
  c.strafeRight = isLetterHeld('f');
  c.strafeLeft = isLetterHeld('s');
  c.jump = isHeld(' ') || isMouseButtonDown[rightButton];
  c.descend = isLetterHeld('c');
  return c;
}

// One little-endian 32-bit field; false at the end of the file.
bool readField(FILE *file, uint32_t &bits) {
  // Assembled byte by byte, so the stored order is little-endian whatever the host's order. A
  // short read of one to three bytes also returns false, with those bytes consumed.
  unsigned char b[4];
  if (fread(b, 1, 4, file) != 4)
    return false;
  bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool readFloatField(FILE *file, float &value) {
  uint32_t bits;
  if (!readField(file, bits))
    return false;
  // The raw bits become the float unchanged, so a stored NaN or infinity comes through; loadState
  // rejects those.
  memcpy(&value, &bits, sizeof value);
  return true;
}

Int2 windowCentre() {
  return Int2(windowSize.x() / 2, windowSize.y() / 2);
}

}  // namespace

// The order must match readPlayerState: 12 bytes of position, then heading, pitch and type at 4
// bytes each, 24 in all. ferror also reports an error left by any earlier write to the stream.
bool writePlayerState(FILE *file, const PlayerState &state) {
  writeFloat3(file, state.position);
  writeFloat(file, state.heading);
  writeFloat(file, state.pitch);
  writeInt32(file, state.mvtType);
  return ferror(file) == 0;
}

// Counts only complete fields; the position counts only when all three floats were read. A file
// ending after 14 bytes gives 1, since the heading read fails.
int readPlayerState(FILE *file, PlayerState &state) {
  float xyz[3];
  for (float &v : xyz)
    if (!readFloatField(file, v))
      return 0;
  state.position = Float3(xyz[0], xyz[1], xyz[2]);
  if (!readFloatField(file, state.heading))
    return 1;
  if (!readFloatField(file, state.pitch))
    return 2;
  uint32_t type;
  if (!readField(file, type))
    return 3;
  state.mvtType = static_cast<int32_t>(type);
  return 4;
}

Player::Player(SoundManager *soundManager)
    : isOnGround(false),
      cameraDistance(30.f),
      forwardSpeed(0.f),
      verticalSpeed(0.f),
      strafeSpeed(0.f),
      mvtType(MVT_TYPE_WALK),
      soundManager(soundManager),
      soundWalk(NULL),
      soundJump(NULL),
      isReverseMouseYCamera(false) {
  model.reset(new Animated3DModel(playerFrameFiles(), modelScale));
  soundWalk = soundManager->getSound("sound/walk.wav");
  ASSERT(soundWalk != NULL);
  soundJump = soundManager->getSound("sound/jump.wav");
  ASSERT(soundJump != NULL);
  Int2 centre = windowCentre();
  // Centres the pointer so onMouse measures the first movement from the centre.
  glutWarpPointer(centre.x(), centre.y());
}

Player::~Player() = default;

Float3 Player::getPosition() const {
  return model->position;
}

void Player::setPosition(const Float3 &position) {
  model->position = position;
}

void Player::setMvtType(int type) {
  mvtType = type;
  forwardSpeed = 0.f;
  verticalSpeed = 0.f;
  strafeSpeed = 0.f;
}

// Copies the model's and player's values into plain records, runs one frame of movePlayer, then
// copies the results back. The walk sound's state is sampled before the move, so animate starts it
// again only once it has finished.
void Player::update(Object3D *world) {
  PlayerBody body;
  body.position = model->position;
  body.forwardSpeed = forwardSpeed;
  body.verticalSpeed = verticalSpeed;
  body.strafeSpeed = strafeSpeed;
  body.isOnGround = isOnGround;
  PlayerFigure figure;
  figure.idFrameMin = model->getIdFrameMin();
  figure.idFrameMax = model->getIdFrameMax();
  figure.currentFrame = model->currentFrame;
  figure.framePeriod = model->framePeriod;
  figure.isIncreasing = model->isIncreasing;
  figure.isAnimating = model->isAnimating;

  bool isWalkSoundPlaying = soundWalk->isPlaying();
  PlayerOutcome outcome = movePlayer(body, figure, mvtType, readControls(), periodDuration,
                                     scene3D->camera->heading, isWalkSoundPlaying, *world);

  // movePlayer already moved along cameraHeading plus this turn, so the camera is turned here to
  // agree with that motion.
  if (outcome.headingTurn != 0.f)
    scene3D->camera->rotateHeading(outcome.headingTurn);
  model->position = body.position;
  forwardSpeed = body.forwardSpeed;
  verticalSpeed = body.verticalSpeed;
  strafeSpeed = body.strafeSpeed;
  isOnGround = body.isOnGround;
  // The range is set before currentFrame, because the model moves a frame outside a new range to
  // its first frame; writing currentFrame afterwards keeps the figure's choice.
  model->setFrameRange(figure.idFrameMin, figure.idFrameMax);
  model->currentFrame = figure.currentFrame;
  model->framePeriod = figure.framePeriod;
  model->isIncreasing = figure.isIncreasing;
  model->isAnimating = figure.isAnimating;
  if (outcome.isJumpStarted)
    soundJump->play(false);
  if (outcome.isWalkStarted)
    soundWalk->play(false);
}

void Player::draw() {
  if (cameraDistance <= 1.f)
    return;
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_CULL_FACE);
  glPushMatrix();
  glTranslatef(model->position.x(), model->position.y(), model->position.z());
  glRotatef(scene3D->camera->heading + 180.f, 0.f, 1.f, 0.f);
  model->draw();
  glPopMatrix();
}

bool Player::isDrawnOpaque() const {
  return cameraDistance <= 1.f || model->isOpaque();
}

void Player::onKey(char key) {
  // No clamping here: a distance of 3 set by a script goes to -2.
  if (key == 'o' || key == 'O') {
    // In steps of 5: from 30, six presses reach 0 and a further press does nothing.
    if (cameraDistance > 0.f)
      cameraDistance -= cameraDistanceStep;
  } else if (key == 'p' || key == 'P') {
    if (cameraDistance < cameraDistanceMax)
      cameraDistance += cameraDistanceStep;
  }
}

void Player::onMouse(const MouseEvent &event) {
  if (event.state == mouseStatePressed) {
    // The wheel clamps to the range, so from 3 a wheel-up gives 0.
    if (event.button == wheelUpButton && cameraDistance > 0.f)
      cameraDistance = std::fmax(0.f, cameraDistance - cameraDistanceStep);
    else if (event.button == wheelDownButton && cameraDistance < cameraDistanceMax)
      cameraDistance = std::fmin(cameraDistanceMax, cameraDistance + cameraDistanceStep);
    // Every other press or release ends here, including the right button, which readControls reads
    // from isMouseButtonDown instead.
    return;
  }
  if (event.state != mouseStateDragged && event.state != mouseStateMoved)
    return;
  // Each move is measured from the window centre, and the pointer is then warped back to it. For
  // example, with the centre at x 400, a move to x 410 turns the heading by -5 degrees.
  Int2 centre = windowCentre();
  Camera *camera = scene3D->camera;
  // With a centre at y 300, y = 310 gives (310-300) × -1 × 0.5 = -5 degrees of pitch, or +5 when
  // reversed.
  float direction = isReverseMouseYCamera ? 1.f : -1.f;
  camera->rotatePitch(static_cast<float>(event.y - centre.y()) * direction *
                      mouseLookDegreesPerPixel);
  camera->rotateHeading(static_cast<float>(centre.x() - event.x) * mouseLookDegreesPerPixel);
  // Pitch is kept within straight up and straight down so the view cannot turn over.
  if (camera->pitch > 90.f)
    camera->setPitch(90.f);
  else if (camera->pitch < -90.f)
    camera->setPitch(-90.f);
  glutWarpPointer(centre.x(), centre.y());
}

// Heading and pitch are the camera's, because the player keeps none of its own. The write's result
// is not checked here.
void Player::saveState(FILE *file) const {
  PlayerState state;
  state.position = model->position;
  state.heading = scene3D->camera->heading;
  state.pitch = scene3D->camera->pitch;
  state.mvtType = mvtType;
  writePlayerState(file, state);
}

// Each field is applied on its own. A 20-byte record applies position, heading and pitch, keeps
// the movement type, and returns false.
bool Player::loadState(FILE *file) {
  PlayerState state;
  int nbRead = readPlayerState(file, state);
  // isfinite rejects NaN and both infinities, which arbitrary stored bits can produce.
  bool isPositionValid = std::isfinite(state.position.x()) && std::isfinite(state.position.y()) &&
                         std::isfinite(state.position.z());
  int nbApplied = 0;
  if (nbRead >= 1 && isPositionValid) {
    model->position = state.position;
    ++nbApplied;
  }
  if (nbRead >= 2 && std::isfinite(state.heading)) {
    scene3D->camera->setHeading(state.heading);
    ++nbApplied;
  }
  if (nbRead >= 3 && std::isfinite(state.pitch)) {
    scene3D->camera->setPitch(state.pitch);
    ++nbApplied;
  }
  // The type is assigned directly rather than through setMvtType, so the speeds keep their values.
  if (nbRead >= 4 && state.mvtType >= MVT_TYPE_WALK && state.mvtType <= MVT_TYPE_NONE) {
    mvtType = state.mvtType;
    ++nbApplied;
  }
  return nbApplied == 4;
}
