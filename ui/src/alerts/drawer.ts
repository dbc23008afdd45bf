// The alerts drawer as the shell knows it: fetched the first time it opens,
// from any screen.
export const loadDrawer = () => import('./AlertsDrawer').then((m) => m.AlertsDrawer);
