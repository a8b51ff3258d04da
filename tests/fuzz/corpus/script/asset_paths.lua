-- Asset paths: inside, then one that leads out of the game folder.
function lua_getNbObjects() return 2 end
function lua_onInitGame()
  local s = load2DSprite("sprites/coin_icon.png")
  unload2DSprite(s)
  local m = load3DModelAnimated(100, "models/coin.obj", "models/../models/coin.obj")
end
function lua_onUninitGame() end
function lua_loop() end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
