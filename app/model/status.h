#pragma once

// The loading status of the state object.
enum class Status { IsLoading, IsReady };
