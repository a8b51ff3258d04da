function lua_getNbObjects() return 0 end
function lua_onInitGame() end
function lua_onUîinitGame() end
function lua_loop() end
