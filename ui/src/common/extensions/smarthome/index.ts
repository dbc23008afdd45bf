// The smart-home panel, for the "mqtt" extension's card.
export { SmartHomePanel } from './SmartHomePanel';
export type { SmartHomePanelProps } from './SmartHomePanel';
export { MqttStatusLine } from './MqttStatusLine';
