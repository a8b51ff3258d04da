function lua_getNbObjects() return 2 end
function lua_onInitGame() end function lua_onUninitGame() end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
function lua_loop()
  while true do draw3DWorld() end
end
