#dev;libraries = base, string
-- Creator mode: failures of every kind kept instead of reported, the script
-- stopped after the first one, nested callbacks included.
function lua_getNbObjects() return 2 end
function lua_onInitGame()
  local ok = pcall(setColor, 1)
  print("not reached")
end
function lua_loop() draw3DWorld() load2DSprite("sprites/missing.png") end
function lua_onUninitGame() print("skipped") end
function lua_load_0() end function lua_manage_0() error("manage") end
function lua_draw_0() setColor(1, 2) end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end function lua_draw_1() end function lua_unload_1() end
