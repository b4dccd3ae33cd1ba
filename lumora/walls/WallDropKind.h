#pragma once
// What a pane's last DropWindow did with the window dropped on it. The encoder tile
// reads it to choose the command that completes the drop: a taken-over stored
// window changes that window's source, an RX screen changes the screen's source, a
// new window already carried its source in its open line.
enum class WallDropKind {
    Nothing,
    NewWindow,
    StoredWindow,
    RxScreen,
    SceneCell,
    Wscene2Window,
};
