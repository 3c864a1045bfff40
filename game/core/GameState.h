#pragma once
// The state of the scene now shown. There is no 0: a fresh GameData holds "none".
enum class GameState : int { None = 0, Logo = 1, Login = 2, Load = 3, Main = 4, Battle = 5, Union = 6 };
