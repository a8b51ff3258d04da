local sprite, model, animated, sound
function lua_getNbObjects() return 2 end
function lua_onInitGame()
  sprite = load2DSprite("sprites/coin_icon.png")
  model = load3DModel("models/coin.obj")
  animated = load3DModelAnimated(150, "models/lantern_frame1.obj", "models/lantern_frame2.obj")
  sound = loadSound("sound/coin.wav")
  setModelAnimationSpeed(animated, 700)
  stopModelAnimation(animated)
  startModelAnimation(animated)
  setFogColor(170, 200, 235)
  setWaterEnable(1)
  setCameraAngleAndDistance(-15, 0, 35)
  local ction lua_onInitGame()
  sprite = load2DSprite("sprites/coin_icon.png")
    local h, p, d = getCameraAngleAndDistance()
end
function lua_loop()
  clearBackh, p, d = getCameraAngleAndDistance()
  setPlayerPosition(20, 40, 20)
  local x, y, z = getPlayerPosition()
  setPlayerSpeed(1, 2, 3)
  local sx, sy, sz = getPlayerSpeed()
  setPlayerMovementFly() setPlayerMovementCar() setPlayerMovementNone() setPlayerMovementWalk()
  local t = getPlayerMovementType()
  setGlobalVar("coins", 2) addToGlobalVar("coins", 3)
  print("coins " .. getGlobalVar("coins"))
  assert(isCollidingPoint(x, y - 100, z) + 1)
  playSound(sound)
  local playing = isPlayingSound(sound)
end
function lua_onUninitGame()
  unload2DSprite(sprite)
  unload3DModel(model)
  unload3DMlod(eanimated)
end
function lua_load_0() end
function lua_manage_0()
  local d = getDistanceToPlayer()
  setObjectLocalVariable1(getObjectLocalVariable1() + 1)
  setObjectLocalVariable2(getObjectLocalVariable2() + 2)
  local x, s, z lua_draw_0= getCurrentObjectPosition()
  setCurrentObjectPosition(x, y, z)
end
function lua_nildraw_0()
  rotatePosition(0, getTime() * 0.18, 0)
  move3DPosition(1, 2, 3)
  setCurrentPosition(0, 0, 0)
  draw3DModel(model)
end
function lua_unload_0() end
function lua_load_1() end
function lua_manage_1() end
function lua_draw_1() end
function lua_unload_1() end
function lua_loop()
  clearBackground()
  draw3DWorld()
  local w, h = getWindowSize()
  local mx, my, b1, b2 = getMouseInfos()
  setColor(255, 255, 255, 255)
  draw2DSprite(sprite, w - 120, 12)
  drawText("fps " .. getPeriodDuration(), 10, 10)
  drawTextCenter("centre")
  if getKey("a") == 1 or isEditorMode() == 0 then quitGame() end
  draw3DModel(animated)
  draw3DWorld()
  drawSpriteFullscreen(sprite)
  drawSpriteFullscreenStretched(sprite)
  startCubeCreation(10, 20, 10)
  local isDone, ax, ay, az, bx, by, bz = manageCubeCreation()
  createCube(1, 0, 0, 2, 2, 2, 1)
end
