-- Step 6 of "Your first game" (docs/FIRST_GAME.md): the round is won with
-- the last coin and lost in the water or when the clock runs out; "r"
-- starts a new one.

local nbCoins = 5
local roundMs = 60000
-- Where the player starts: the middle of the grass platform.
local startX, startY, startZ = 0, 0, 0
-- Below this height the player is in the water.
local lowestHeight = -30

local coinModel, coinIcon, coinSound, winSound
local isPlaying = false
local endText = ""
local coinsTaken = 0
local roundStart, roundEnd = 0, 0
-- The coins taken in this round, by position.
local taken = {}
-- The coins to draw this frame, listed while they are managed.
local coinsToDraw = 0
local coinX, coinY, coinZ = {}, {}, {}
local previousKeys = {}

-- True on the frame a key goes down.
local function pressed(key)
  local isDown = getKey(key) == 1
  local wasDown = previousKeys[key]
  previousKeys[key] = isDown
  return isDown and not wasDown
end

-- Milliseconds as seconds with one decimal: 8423 gives "8.4 s".
local function formatTime(ms)
  local tenths = (ms - ms % 100) / 100
  return (tenths - tenths % 10) / 10 .. "." .. tenths % 10 .. " s"
end

local function startRound()
  taken = {}
  coinsTaken = 0
  roundStart = getTime()
  isPlaying = true
  setPlayerPosition(startX, startY, startZ)
  setPlayerMovementWalk()
  setCameraAngleAndDistance(-20, 180, 40)
end

local function endRound(text)
  isPlaying = false
  roundEnd = getTime()
  endText = text
  setPlayerMovementNone()
  print(text)
end

function lua_getNbObjects()
  return 1
end

function lua_onInitGame()
  coinIcon = load2DSprite("sprites/coin_icon.png")
  coinSound = loadSound("sound/coin.wav")
  winSound = loadSound("sound/all_coins.wav")
  setFogColor(170, 200, 235)
  setWaterEnable(1)
  startRound()
  print("Step 6 ready")
end

function lua_onUninitGame()
  unload2DSprite(coinIcon)
end

-- Coins: script objects of type 0.
function lua_load_0()
  coinModel = load3DModel("models/coin.obj")
end

function lua_unload_0()
  unload3DModel(coinModel)
  coinModel = nil
end

local function takeCoin()
  coinsTaken = coinsTaken + 1
  print("Coin " .. coinsTaken .. " of " .. nbCoins)
  if coinsTaken < nbCoins then
    playSound(coinSound)
    return
  end
  playSound(winSound)
  endRound("You won in " .. formatTime(getTime() - roundStart))
end

function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  local name = x .. " " .. z
  if taken[name] then return end
  if isPlaying and getDistanceToPlayer() < 12 then
    taken[name] = true
    takeCoin()
    return
  end
  coinsToDraw = coinsToDraw + 1
  coinX[coinsToDraw], coinY[coinsToDraw], coinZ[coinsToDraw] = x, y, z
end

function lua_draw_0()
end

local function drawCoins(count)
  if coinModel == nil then return end
  setColor(255, 255, 255, 255)
  for i = 1, count do
    setCurrentPosition(coinX[i], coinY[i], coinZ[i])
    rotatePosition(0, getTime() * 0.18, 0)
    draw3DModel(coinModel)
  end
end

local function checkLoss()
  local x, y, z = getPlayerPosition()
  if y < lowestHeight then
    endRound("You fell into the water")
  elseif getTime() - roundStart > roundMs then
    endRound("Time is up")
  end
end

local function drawHud()
  local width, height = getWindowSize()
  setColor(255, 255, 255, 255)
  draw2DSprite(coinIcon, 10, 10)
  drawText(coinsTaken .. " / " .. nbCoins, 50, 14)
  local ms = getTime() - roundStart
  if not isPlaying then ms = roundEnd - roundStart end
  local left = roundMs - ms
  if left < 0 then left = 0 end
  drawText("Time left " .. formatTime(left), 10, 50)
  if not isPlaying then
    drawTextCenter(endText)
    drawText("Press r to play again", width / 2 - 100, height / 2 + 30)
  end
end

function lua_loop()
  -- The coins managed since the last frame.
  local nbToDraw = coinsToDraw
  coinsToDraw = 0
  if isPlaying then
    checkLoss()
  elseif pressed("r") then
    startRound()
  end
  clearBackground()
  draw3DWorld()
  drawCoins(nbToDraw)
  draw2DWorld()
  if isEditorMode() == 0 then
    drawHud()
  end
end
